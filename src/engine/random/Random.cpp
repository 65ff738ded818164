#include "engine/random/Random.h"

#include <cmath>
#include <utility>

namespace engine {

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(engine_);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
}

}  // namespace engine
