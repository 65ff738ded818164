#include "app/Icon.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gfx/Texture2D.h"

namespace app {

using engine::Color;

namespace {

// One shape of the icon on a 64-unit grid, y up; the picture and the SVG both paint this list in order.
struct Shape {
    enum class Kind { Disc, Line, Smile } kind;
    Color paint;
    float opacity;
    float x, y;            // disc and smile: centre; line: one end
    float r;               // disc and smile: radius; line: half the width
    float x2 = 0, y2 = 0;  // line: the other end; smile: half the width in x2, kept only above y2
};

const std::vector<Shape>& Shapes() {
    const Color outline{0.35f, 0.18f, 0.08f, 1}, skin{1.0f, 0.72f, 0.30f, 1}, cheek{0.98f, 0.50f, 0.36f, 1};
    const Color white{1, 1, 1, 1}, dark{0.12f, 0.08f, 0.06f, 1};
    using K = Shape::Kind;
    static const std::vector<Shape> shapes{
        {K::Disc, outline, 1, 32, 31, 29},
        {K::Disc, skin, 1, 32, 31, 26},
        {K::Disc, cheek, 0.6f, 16, 24, 5},
        {K::Disc, cheek, 0.6f, 48, 24, 5},
        {K::Disc, white, 1, 22, 35, 6.5f},
        {K::Disc, dark, 1, 23.5f, 34, 3},
        {K::Disc, white, 1, 42, 35, 6.5f},
        {K::Disc, dark, 1, 40.5f, 34, 3},
        // Brows slanting down to the nose, and a downturned mouth: grumpy.
        {K::Line, dark, 1, 14, 47, 2.2f, 28, 42},
        {K::Line, dark, 1, 50, 47, 2.2f, 36, 42},
        {K::Smile, dark, 1, 32, 9, 11, 2, 15},
    };
    return shapes;
}

// Coverage of a shape from its signed distance in pixels: smooth edges without supersampling.
float Cover(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Signed distance (grid units) from (px, py) to the shape; positive outside.
float Distance(const Shape& s, float px, float py) {
    switch (s.kind) {
        case Shape::Kind::Disc:
            return std::hypot(px - s.x, py - s.y) - s.r;
        case Shape::Kind::Line: {
            const float dx = s.x2 - s.x, dy = s.y2 - s.y;
            const float t = std::clamp(((px - s.x) * dx + (py - s.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return std::hypot(px - s.x - t * dx, py - s.y - t * dy) - s.r;
        }
        case Shape::Kind::Smile:
            return py > s.y2 ? std::abs(std::hypot(px - s.x, py - s.y) - s.r) - s.x2 : 1e6f;
    }
    return 1e6f;
}

Color Over(Color under, Color paint, float coverage) {
    const float a = paint.a * coverage;
    return {under.r + (paint.r - under.r) * a, under.g + (paint.g - under.g) * a,
            under.b + (paint.b - under.b) * a, under.a + (1.0f - under.a) * a};
}

std::string Hex(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

}  // namespace

std::shared_ptr<engine::Texture2D> MakeGameIcon(int size) {
    auto icon = engine::Texture2D::Create(size, size);
    const float s = static_cast<float>(size) / 64.0f;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const float x = (px + 0.5f) / s, y = (py + 0.5f) / s;
            Color c{0, 0, 0, 0};
            for (const Shape& shape : Shapes())
                c = Over(c, shape.paint, shape.opacity * Cover(Distance(shape, x, y) * s));
            icon->SetPixel(px, py, c);
        }
    icon->Apply();
    return icon;
}

std::string GameIconSvg() {
    // SVG runs y down: every y is 64 - y.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n";
    int clip = 0;
    for (const Shape& s : Shapes()) {
        const std::string paint = Hex(s.paint);
        const std::string opacity = s.opacity < 1 ? fmt::format(" opacity=\"{:g}\"", s.opacity) : "";
        switch (s.kind) {
            case Shape::Kind::Disc:
                svg += fmt::format("  <circle cx=\"{:g}\" cy=\"{:g}\" r=\"{:g}\" fill=\"{}\"{}/>\n", s.x,
                                   64 - s.y, s.r, paint, opacity);
                break;
            case Shape::Kind::Line:
                svg += fmt::format(
                    "  <line x1=\"{:g}\" y1=\"{:g}\" x2=\"{:g}\" y2=\"{:g}\" stroke=\"{}\" "
                    "stroke-width=\"{:g}\" "
                    "stroke-linecap=\"round\"{}/>\n",
                    s.x, 64 - s.y, s.x2, 64 - s.y2, paint, 2 * s.r, opacity);
                break;
            case Shape::Kind::Smile:
                ++clip;
                svg += fmt::format(
                    "  <clipPath id=\"above{}\"><rect width=\"64\" height=\"{:g}\"/></clipPath>\n", clip,
                    64 - s.y2);
                svg += fmt::format(
                    "  <circle cx=\"{:g}\" cy=\"{:g}\" r=\"{:g}\" fill=\"none\" stroke=\"{}\" "
                    "stroke-width=\"{:g}\" "
                    "clip-path=\"url(#above{})\"{}/>\n",
                    s.x, 64 - s.y, s.r, paint, 2 * s.x2, clip, opacity);
                break;
        }
    }
    return svg + "</svg>\n";
}

}  // namespace app
