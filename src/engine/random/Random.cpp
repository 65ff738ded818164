/*
 * Forwards ranged draws to the shared generator; an empty integer range returns `min` without
 * using up a draw.
 */
#include "engine/random/Random.h"

namespace engine {

float Random::Range(float min, float max) {
    return UniformFloat(engine_, min, max);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return static_cast<int>(UniformInt(engine_, min, static_cast<std::int64_t>(maxExclusive) - 1));
}

}  // namespace engine
