#pragma once
// The run's one seedable random source. Its algorithm (xoshiro128**) and the range
// functions are our own, so a seed gives the same numbers on every machine and compiler.
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }

    void reseed(uint64_t seed);
    uint32_t nextU32();
    // Uniform in [0, 1).
    float value();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int rangeInt(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive], both ends reachable.
    float rangeFloat(float minInclusive, float maxInclusive);

private:
    uint32_t s_[4] = {};
};

}  // namespace eng
