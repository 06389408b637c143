#pragma once
// Seeded random source (xoshiro128**), so that the same seed gives the same race.
#include <cstdint>

namespace platform {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint32_t next();
    // Whole number in [minInclusive, maxExclusive); min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    float range(float min, float max);
    float value01();  // [0, 1]

    // The game-wide source; seeded from --seed by the app, from the test otherwise.
    static Random& global();

  private:
    uint32_t s_[4];
};

}  // namespace platform
