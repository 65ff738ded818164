#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

/// `value` held to the range of int: counters stop at their limits instead of wrapping round.
constexpr int SaturateToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// a + b, held to the range of int.
constexpr int SaturatingAdd(int a, int b) {
    return SaturateToInt(static_cast<std::int64_t>(a) + b);
}

/// a × b, held to the range of int.
constexpr int SaturatingMul(int a, int b) {
    return SaturateToInt(static_cast<std::int64_t>(a) * b);
}

}  // namespace engine
