/*
 * Expands a 64-bit seed into four 32-bit state words and steps them for every draw. Whole numbers
 * and floats come from the same sequence, so the order and number of calls decide the results.
 */
#include "platform/math/Random.h"

namespace platform {

static uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void Random::setSeed(uint64_t seed) {
    uint64_t a = splitmix(seed), b = splitmix(seed);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

static uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t Random::next() {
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

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // With lo 3 and hi 7 a draw of 10 gives 3 + 10 % 4 = 5; an empty range has returned above
    // without using up a draw.
    uint32_t span = static_cast<uint32_t>(hi - lo);
    return lo + static_cast<int>(next() % span);
}

float Random::value01() {
    return static_cast<float>(next() >> 8) / 16777215.0f;
}

float Random::range(float lo, float hi) {
    return lo + (hi - lo) * value01();
}

Random& Random::global() {
    static Random r(1);
    return r;
}

}  // namespace platform
