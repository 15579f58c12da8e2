// Routine frames from reused blocks. Units start routines all through a
// battle (orders, respawns, re-evaluations); an ended routine's frame goes on
// a free list of its size class and the next routine of that size takes it,
// so a running battle starts routines without touching the heap. Frames are
// made and freed on the main thread only, like everything else of the engine.
#include <sanitizer/asan_interface.h>

#include <array>
#include <new>

#include "platform/routine.h"

namespace engine {
namespace {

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
    if (c >= kClasses) return ::operator new(size);
    FreeBlock* block = g_free[c];
    if (!block) return ::operator new(blockSize(c));
    ASAN_UNPOISON_MEMORY_REGION(block, blockSize(c));
    g_free[c] = block->next;
    return block;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t c = sizeClass(size);
    if (c >= kClasses) {
        ::operator delete(frame, size);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = g_free[c];
    g_free[c] = block;
    // A frame used after its routine ended is still caught by the address sanitizer.
    ASAN_POISON_MEMORY_REGION(block, blockSize(c));
}

}  // namespace engine
