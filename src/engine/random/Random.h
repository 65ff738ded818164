#pragma once
#include <cstdint>
#include <random>

#include "engine/random/Distributions.h"

namespace engine {

/// The one generator every random draw of the game goes through, so a seed replays a run.
class Random {
  public:
    static void Seed(std::uint64_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    static std::uint64_t seed() { return seed_; }
    /// Uniform in [0, 1].
    static float value() { return UniformUnit(engine_); }
    /// Uniform in [min, max] for floats.
    static float Range(float min, float max);
    /// Uniform in [min, max) for integers; `min` when the range is empty.
    static int Range(int min, int maxExclusive);
    static std::mt19937_64& Engine() { return engine_; }

  private:
    static inline std::mt19937_64 engine_{1};
    static inline std::uint64_t seed_ = 1;
};

}  // namespace engine
