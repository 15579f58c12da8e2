// Routine frames from reused blocks. Units start routines all through a
// battle (orders, respawns, re-evaluations); an ended routine's frame goes on
// a free list of its size class and the next routine of that size takes it,
// so a running battle starts routines without touching the heap. Frames are
// made and freed on the main thread only, like everything else of the engine.
// Under the address sanitizer frames come from the heap as they are, so that
// it sees every use of a routine after its end, and its leak check every frame.
#include <array>
#include <new>

#include "engine/core/routine.h"

#if defined(__SANITIZE_ADDRESS__)
#define ST_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ST_ADDRESS_SANITIZER
#endif
#endif

namespace engine {
namespace {

#ifdef ST_ADDRESS_SANITIZER
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // frames of up to 2 KiB are kept; larger ones go straight back

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses> g_free{};

std::size_t sizeClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
std::size_t blockSize(std::size_t sizeClass) { return (sizeClass + 1) * kGrain; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = sizeClass(size);
    if (!kPooled || c >= kClasses) return ::operator new(size);
    FreeBlock* block = g_free[c];
    if (!block) return ::operator new(blockSize(c));
    g_free[c] = block->next;
    return block;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t c = sizeClass(size);
    if (!kPooled || c >= kClasses) {
        ::operator delete(frame);  // unsized: clang has no sized deallocation by default
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = g_free[c];
    g_free[c] = block;
}

}  // namespace engine
