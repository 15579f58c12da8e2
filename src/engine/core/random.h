#pragma once
// The one seeded generator behind every random draw. Its own range mapping
// (not the standard distributions, which differ between implementations), so
// the same seed gives the same run on every machine.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t nextU32();
    // Integer in [a, b); a when the range is empty.
    int range(int a, int b);
    // Float in [a, b], both ends reachable.
    float range(float a, float b);
    uint64_t seed() const { return seed_; }

private:
    uint64_t seed_ = 1;
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace engine
