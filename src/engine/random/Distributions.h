#pragma once
#include <concepts>
#include <cstdint>
#include <limits>

namespace engine {

// Draws from a 64-bit generator in plain integer and float arithmetic: the standard library's distributions
// differ between implementations, these give the same numbers for a seed everywhere.

template <class Generator>
concept Generator64 = requires(Generator g) {
    { g() } -> std::same_as<std::uint64_t>;
}
&&Generator::min() == 0 && Generator::max() == std::numeric_limits<std::uint64_t>::max();

/// Uniform in [0, 1]: the top 24 bits of one draw, so every value is a float exactly.
template <Generator64 G>
float UniformUnit(G& g) {
    return static_cast<float>(g() >> 40) / static_cast<float>((1u << 24) - 1u);
}

/// Uniform in [min, max] (either order).
template <Generator64 G>
float UniformFloat(G& g, float min, float max) {
    const float t = UniformUnit(g);
    const float value = min + (max - min) * t;
    // Rounding may step just past an end.
    const float low = min < max ? min : max, high = min < max ? max : min;
    return value < low ? low : (value > high ? high : value);
}

/// Uniform in [min, maxInclusive]; `min` when the range is empty. Unbiased: draws that would favour the low
/// values are thrown away.
template <Generator64 G>
std::int64_t UniformInt(G& g, std::int64_t min, std::int64_t maxInclusive) {
    if (maxInclusive <= min) return min;
    const std::uint64_t span =
        static_cast<std::uint64_t>(maxInclusive) - static_cast<std::uint64_t>(min) + 1u;
    if (span == 0) return static_cast<std::int64_t>(g());  // the whole 64-bit range
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t x = g();
    while (x >= limit) x = g();
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + x % span);
}

/// Close to a normal distribution of `mean` and `deviation`: the sum of twelve uniform draws less six (no
/// logarithms or cosines, whose last digits differ between maths libraries); never beyond six deviations.
template <Generator64 G>
float Normal(G& g, float mean, float deviation) {
    float sum = 0.0f;
    for (int i = 0; i < 12; ++i) sum += UniformUnit(g);
    return mean + deviation * (sum - 6.0f);
}

}  // namespace engine
