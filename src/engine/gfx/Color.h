#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

/// An 8-bit-per-channel colour, the form pixels are stored in.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};

/// A colour with float channels from 0 to 1 (values outside are kept until stored as pixels).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    /// Clamped to [0, 1] and rounded to the nearest 8-bit step.
    constexpr Color32 ToColor32() const {
        auto q = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return {q(r), q(g), q(b), q(a)};
    }
    constexpr operator Color32() const { return ToColor32(); }

    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    /// Approximate, as colour fades need: equal when the channels differ by about 1e-5 or less (squared
    /// distance under 1e-10), so a tint stepped by 0.1 ten times from black equals white.
    friend constexpr bool operator==(Color x, Color y) {
        const Color d = x - y;
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
    }

    /// Equal within a small tolerance per channel (what colour fades compare against).
    static bool Approximately(Color x, Color y, float epsilon = 1e-5f) {
        return std::abs(x.r - y.r) <= epsilon && std::abs(x.g - y.g) <= epsilon &&
               std::abs(x.b - y.b) <= epsilon && std::abs(x.a - y.a) <= epsilon;
    }
    /// x + (y - x) * t on each channel, t not clamped.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

/// A rectangle with float position (its lower-left corner) and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr bool Contains(float px, float py) const {
        return px >= x && px < xMax() && py >= y && py < yMax();
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// A rectangle of whole pixels: lower-left corner and size.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    friend constexpr bool operator==(const RectInt&, const RectInt&) = default;
};

}  // namespace engine
