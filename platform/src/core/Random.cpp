/*
 * Seeded xoshiro128** generator: reseed() spreads a 64-bit seed over the four state words,
 * nextU32() steps them, and the range methods scale its draws, so equal seeds and equal calls give
 * equal results.
 */
#include "eng/Random.h"

namespace eng {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 31: at 0 the right shift would be by 32, which is undefined.
uint32_t rotl(uint32_t v, int k) {
    return (v << k) | (v >> (32 - k));
}
}  // namespace

void Random::reseed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = splitmix(x), b = splitmix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would yield zero for ever, since the steps only shift, rotate and xor.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::nextU32() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::value() {
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f);
}

int Random::rangeInt(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw, leaving the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because INT_MAX - INT_MIN overflows an int. For (-2, 3) the span is 5, and a
    // draw of 7 gives -2 + 7 % 5 = 0.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(nextU32() % span));
}

float Random::rangeFloat(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // 2^24 + 1 steps so that both ends can come out.
    float t = static_cast<float>(nextU32() % 16777217u) / 16777216.0f;
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace eng
