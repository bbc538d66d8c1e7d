#pragma once
// The game's random numbers: one generator, seedable by tests.
#include <cstdint>

namespace Engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max]
    static float Range(float min, float max);
    static float value();  // [0, 1]
};

}  // namespace Engine
