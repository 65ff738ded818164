/*
 * Turns a label's text into screen quads: glyphs are laid out in raster pixels, scaled to world
 * units, spread along two world axes from the object's position and projected corner by corner
 * through the main camera. Drawing and measuring share this one routine and nothing is cached, so
 * each call lays the text out anew. While enabled, the label is registered with the UI system.
 */
#include "engine/gui/WorldText.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/UiBatch.h"
#include "engine/gui/Font.h"
#include "engine/gui/UISystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

namespace {
// Rasterised at a size that looks sharp on a phone; the glyphs are scaled to the world size anyway.
constexpr int kPixels = 64;
}  // namespace

void WorldText::OnEnable() {
    UISystem::Get().AddWorldText(*this);
}

void WorldText::OnDisable() {
    UISystem::Get().RemoveWorldText(*this);
}

void WorldText::Populate(UiBatch& batch) {
    if (color_.a <= 0.0f) return;
    std::vector<UiQuad> quads;
    // A false result can leave quads already built in the list; they are dropped, since their UVs
    // may belong to an atlas that has since started over.
    if (!Quads(quads)) return;
    for (UiQuad& q : quads) batch.Add(std::move(q));
    (font_ ? font_ : Font::Default())->Flush();
}

std::optional<Rect> WorldText::ScreenRect() {
    std::vector<UiQuad> quads;
    // Colour is not looked at here, so a fully transparent label still has a rectangle.
    if (!Quads(quads) || quads.empty()) return std::nullopt;
    Vec2 low = quads.front().corners[0], high = low;
    for (const UiQuad& q : quads)
        for (const Vec2 c : q.corners) {
            low = glm::min(low, c);
            high = glm::max(high, c);
        }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

bool WorldText::Quads(std::vector<UiQuad>& quads) {
    if (text_.empty()) return false;
    Camera* camera = Camera::main();
    std::shared_ptr<Font> font = font_ ? font_ : Font::Default();
    if (!camera || !font) return false;
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Vec3 toLabel = camera->worldToCameraMatrix() * Vec4(origin, 1.0f);
    if (toLabel.z >= -camera->nearClipPlane && camera->WorldToScreenPoint(origin).z <= camera->nearClipPlane)
        return false;

    const Font::Metrics metrics = font->GetMetrics(kPixels);
    if (metrics.lineHeight <= 0.0f) return false;
    // With lineHeight_ 0.3 and a raster line height of 75, one raster pixel is 0.004 world units.
    const float scale = lineHeight_ / metrics.lineHeight;  // world units per raster pixel
    const Vec3 size = t.lossyScale();
    // Taking the camera's rotation, not the direction to it, keeps the label parallel to the
    // screen wherever it stands.
    const Quat facing = faceCamera_ ? camera->transform().rotation() : t.rotation();
    const Vec3 right = facing * kRight * (scale * size.x);
    const Vec3 up = facing * kUp * (scale * size.y);

    const std::u32string s = DecodeUtf8(text_);
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    // Ranges are half-open and leave out the newline; a newline at the end adds an empty last
    // line, which counts towards the block's height.
    for (std::size_t begin = 0;;) {
        const std::size_t nl = s.find(U'\n', begin);
        lines.emplace_back(begin, nl == std::u32string::npos ? s.size() : nl);
        if (nl == std::u32string::npos) break;
        begin = nl + 1;
    }
    auto width = [&](std::size_t b, std::size_t e) {
        float w = 0.0f;
        for (std::size_t i = b; i < e; ++i) w += font->GetGlyph(s[i], kPixels).advance;
        return w;
    };
    const float blockHeight =
        static_cast<float>(lines.size() - 1) * metrics.lineHeight + metrics.ascent - metrics.descent;
    // Relies on the order of TextAnchor, three columns to a row: LowerCenter is 7, so column 1 and
    // row 2.
    const int column = static_cast<int>(anchor_) % 3;
    const int row = static_cast<int>(anchor_) / 3;
    // Local y points up with the object at 0: an upper anchor hangs the block below it, a lower
    // one stands the block on it.
    const float top = row == 0 ? 0.0f : row == 1 ? blockHeight * 0.5f : blockHeight;

    // Read before the first GetGlyph, as measuring a line can restart the atlas just as placing it
    // can.
    const std::uint32_t generation = font->atlasGeneration();
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto [b, e] = lines[li];
        const float w = width(b, e);
        float pen = column == 0 ? 0.0f : column == 1 ? -w * 0.5f : -w;
        const float baseline = top - metrics.ascent - static_cast<float>(li) * metrics.lineHeight;
        for (std::size_t i = b; i < e; ++i) {
            const Font::Glyph g = font->GetGlyph(s[i], kPixels);
            if (g.size.x > 0.0f) {
                const float x0 = pen + g.offset.x, y0 = baseline + g.offset.y;
                const Vec2 local[4] = {
                    {x0, y0}, {x0, y0 + g.size.y}, {x0 + g.size.x, y0 + g.size.y}, {x0 + g.size.x, y0}};
                UiQuad q;
                for (int k = 0; k < 4; ++k)
                    q.corners[static_cast<std::size_t>(k)] =
                        Vec2(camera->WorldToScreenPoint(origin + right * local[k].x + up * local[k].y));
                q.uvs = {Vec2{g.uv.x, g.uv.y}, Vec2{g.uv.x, g.uv.yMax()}, Vec2{g.uv.xMax(), g.uv.yMax()},
                         Vec2{g.uv.xMax(), g.uv.y}};
                q.color = color_;
                q.texture = font->atlas();
                quads.push_back(std::move(q));
            }
            pen += g.advance;
        }
    }
    // A full atlas started over on the way: the glyphs come again next frame.
    return font->atlasGeneration() == generation;
}

}  // namespace engine
