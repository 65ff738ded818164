#include "app/Icon.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Texture2D.h"

namespace app {

using engine::Color;

namespace {

// Coverage of a shape from its signed distance in pixels: smooth edges without supersampling.
float Cover(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// Distance to the segment (ax, ay)-(bx, by), minus half its thickness.
float Stroke(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * dx, y - ay - t * dy) - halfWidth;
}

Color Over(Color under, Color paint, float coverage) {
    const float a = paint.a * coverage;
    return {under.r + (paint.r - under.r) * a, under.g + (paint.g - under.g) * a,
            under.b + (paint.b - under.b) * a, under.a + (1.0f - under.a) * a};
}

}  // namespace

std::shared_ptr<engine::Texture2D> MakeGameIcon(int size) {
    auto icon = engine::Texture2D::Create(size, size);
    const float s = static_cast<float>(size) / 64.0f;  // drawn on a 64-pixel grid, y up
    const Color outline{0.35f, 0.18f, 0.08f, 1}, skin{1.0f, 0.72f, 0.30f, 1}, cheek{0.98f, 0.50f, 0.36f, 1};
    const Color white{1, 1, 1, 1}, dark{0.12f, 0.08f, 0.06f, 1};
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const float x = (px + 0.5f) / s, y = (py + 0.5f) / s;
            Color c{0, 0, 0, 0};
            c = Over(c, outline, Cover(Circle(x, y, 32, 31, 29) * s));
            c = Over(c, skin, Cover(Circle(x, y, 32, 31, 26) * s));
            c = Over(c, cheek, 0.6f * Cover(Circle(x, y, 16, 24, 5) * s));
            c = Over(c, cheek, 0.6f * Cover(Circle(x, y, 48, 24, 5) * s));
            for (float ex : {22.0f, 42.0f}) {
                c = Over(c, white, Cover(Circle(x, y, ex, 35, 6.5f) * s));
                c = Over(c, dark, Cover(Circle(x, y, ex + (ex < 32 ? 1.5f : -1.5f), 34, 3) * s));
            }
            // Brows slanting down to the nose, and a downturned mouth: grumpy.
            c = Over(c, dark, Cover(Stroke(x, y, 14, 47, 28, 42, 2.2f) * s));
            c = Over(c, dark, Cover(Stroke(x, y, 50, 47, 36, 42, 2.2f) * s));
            const float mouth = std::abs(Circle(x, y, 32, 9, 11)) - 2.0f;
            c = Over(c, dark, y > 15 ? Cover(mouth * s) : 0.0f);
            icon->SetPixel(px, py, c);
        }
    icon->Apply();
    return icon;
}

}  // namespace app
