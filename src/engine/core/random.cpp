/*
 * Produces repeatable draws from a 64-bit state: reseed sets it, nextU32 advances it, and both
 * range functions scale one draw.
 */
#include "engine/core/random.h"

namespace engine {

// PCG32 (O'Neill): small, fast, and well understood.
void Random::reseed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    nextU32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    nextU32();
}

uint32_t Random::nextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Keeps the high half of the product: for range(0, 10) a draw of 0x80000000 gives 5.
    return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(nextU32()) * span) >> 32));
}

float Random::range(float a, float b) {
    // Only 24 bits are used, which a float holds exactly.
    constexpr float kMax24 = 16777215.0f;
    float unit = static_cast<float>(nextU32() >> 8) / kMax24;
    return a + (b - a) * unit;
}

}  // namespace engine
