/*
 * Turns an image's settings into quads for the UI batch. Populate first narrows the rectangle to
 * the sprite's proportions if asked, then takes one of four ways: nine slices, one plain quad, one
 * quad cut along an axis, or a fan around the centre. Partial fills cut the rectangle and the
 * texture coordinates by the same fractions, so they uncover the sprite instead of squeezing it.
 */
#include "engine/gui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UiGeometry.h"

namespace engine {

namespace {

// Where a ray from the centre of the square [-1, 1]^2 at `angle` (radians) leaves it.
Vec2 SquareEdge(float angle) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    // Dividing by the larger component puts that one at 1 or -1: 30 degrees gives (0.866, 0.5) and
    // so (1, 0.577). Sine and cosine are never both zero, so the divisor is not either.
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

float OriginAngle(Image::Origin origin) {
    switch (origin) {
        case Image::Origin::Bottom:
            return -kPi / 2;
        case Image::Origin::Right:
            return 0.0f;
        case Image::Origin::Top:
            return kPi / 2;
        case Image::Origin::Left:
            return kPi;
    }
    return 0.0f;
}
}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    // One canvas unit per sprite pixel; without a sprite the size stays as it was.
    if (!sprite_ || !rt) return;
    rt->SetSizeDelta({sprite_->rect().width, sprite_->rect().height});
}

void Image::Populate(UiBatch& batch, float, const std::optional<Rect>& clip) {
    const RectTransform* rt = rectTransform();
    const Color drawColor = DrawColor();
    if (!rt || drawColor.a <= 0.0f) return;
    Rect r = rt->rect();
    const Rect uv = sprite_ ? sprite_->uvRect() : Rect{0, 0, 1, 1};
    // Sliced images are left out because they are meant to stretch. The height checks protect the
    // divisions below. A square sprite in a 200x100 rectangle is drawn 100 wide, moved in by 50.
    if (preserveAspect_ && type_ != Type::Sliced && sprite_ && sprite_->rect().height > 0 && r.height > 0) {
        const float spriteAspect = sprite_->rect().width / sprite_->rect().height;
        if (r.width / r.height > spriteAspect) {
            const float w = r.height * spriteAspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            const float h = r.width / spriteAspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    std::shared_ptr<Texture> texture = sprite_ ? sprite_->texture() : nullptr;
    UiGeometry g(batch, rt->localToWorldMatrix(), drawColor, std::move(texture), material(), clip);
    if (type_ == Type::Sliced && sprite_) {
        AddSliced(g, r, uv);
        return;
    }
    // A sliced image without a sprite ends up here as a plain quad, as does a completely filled
    // one.
    if (type_ != Type::Filled || fillAmount_ >= 1.0f) {
        g.AddRect(r, uv);
        return;
    }
    if (fillAmount_ <= 0.0f) return;
    if (fillMethod_ == FillMethod::Radial360) {
        AddRadial(batch, r, uv, clip);
        return;
    }
    const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    // An origin that does not suit the axis counts as the near side: left for horizontal fills,
    // bottom for vertical ones.
    const bool fromFar = axis == 0 ? fillOrigin_ == Origin::Right : fillOrigin_ == Origin::Top;
    Vec2 lo{r.x, r.y}, hi{r.xMax(), r.yMax()};
    Vec2 uvLo{uv.x, uv.y}, uvHi{uv.xMax(), uv.yMax()};
    if (fromFar) {
        // Filling a quarter from the right of x 0 to 200 keeps 150 to 200, and texture coordinates
        // 0.75 to 1 of a whole texture.
        lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * fillAmount_;
        uvLo[axis] = uvHi[axis] - (uvHi[axis] - uvLo[axis]) * fillAmount_;
    } else {
        hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * fillAmount_;
        uvHi[axis] = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * fillAmount_;
    }
    g.AddRect(Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y},
              Rect{uvLo.x, uvLo.y, uvHi.x - uvLo.x, uvHi.y - uvLo.y});
}

void Image::AddSliced(UiGeometry& g, const Rect& r, const Rect& uv) const {
    const Vec4 border = sprite_->border();
    const Rect px = sprite_->rect();
    if (px.width <= 0 || px.height <= 0) return;
    // Corners stay one unit per pixel unless the rectangle cannot hold them; then all shrink alike.
    float scale = 1.0f;
    // Borders of 30 on both sides of a rectangle 40 wide give a scale of 2/3: corners 20 wide and
    // no middle column. The smaller scale of the two axes applies to both, so corners keep their
    // shape.
    if (border.x + border.z > r.width) scale = std::min(scale, r.width / (border.x + border.z));
    if (border.y + border.w > r.height) scale = std::min(scale, r.height / (border.y + border.w));
    const float xs[4] = {r.x, r.x + border.x * scale, r.xMax() - border.z * scale, r.xMax()};
    const float ys[4] = {r.y, r.y + border.y * scale, r.yMax() - border.w * scale, r.yMax()};
    // Texture cuts use the unscaled border, so a shrunken corner still shows the whole corner of
    // the sprite.
    const float us[4] = {uv.x, uv.x + uv.width * border.x / px.width,
                         uv.xMax() - uv.width * border.z / px.width, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + uv.height * border.y / px.height,
                         uv.yMax() - uv.height * border.w / px.height, uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Zero borders or a squeezed-out middle leave empty strips, which add no quad.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            g.AddRect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                      {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
        }
}

void Image::AddRadial(UiBatch& batch, const Rect& r, const Rect& uv, const std::optional<Rect>& clip) const {
    // A fan of triangles from the centre, split where the swept edge turns a corner, worked out in the unit
    // square and stretched over the rectangle (the sweep is even in the sprite's own proportions).
    const float start = OriginAngle(fillOrigin_);
    // Angles grow anticlockwise, so a clockwise sweep counts them downwards.
    const float sign = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = fillAmount_ * 2.0f * kPi;
    std::vector<float> cuts{0.0f};
    for (int k = 0; k < 8; ++k) {
        // Corners sit at odd multiples of 45 degrees; find each one's distance along the sweep.
        float a = sign * (kPi / 4 + static_cast<float>(k) * kPi / 2 - start);
        // Brings the distance into one turn, from 0 up to 360 degrees. For a clockwise half fill
        // from the top, the corners lie at 45, 315, 225 and 135 degrees; only 45 and 135 fall
        // inside the sweep, giving cuts at 0, 45, 135 and 180.
        a = std::fmod(a, 2.0f * kPi);
        if (a < 0.0f) a += 2.0f * kPi;
        // Corners practically at either end are left out, since the ends are cuts already and
        // would only add a sliver.
        if (a > 1e-5f && a < sweep - 1e-5f) cuts.push_back(a);
    }
    cuts.push_back(sweep);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    // Not checked for null here: Populate has done so, and any other caller must too.
    const RectTransform* rt = rectTransform();
    std::shared_ptr<Texture> texture = sprite_ ? sprite_->texture() : nullptr;
    UiGeometry g(batch, rt->localToWorldMatrix(), DrawColor(), std::move(texture), material(), clip);
    // Maps -1..1 onto the rectangle; uvAt does the same for the texture, which keeps the two in
    // step.
    auto local = [&r](Vec2 unit) {
        return Vec2{r.x + (unit.x + 1) * 0.5f * r.width, r.y + (unit.y + 1) * 0.5f * r.height};
    };
    auto uvAt = [&uv](Vec2 unit) {
        return Vec2{uv.x + (unit.x + 1) * 0.5f * uv.width, uv.y + (unit.y + 1) * 0.5f * uv.height};
    };
    const Vec2 centre{0.0f, 0.0f};
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const Vec2 a = SquareEdge(start + sign * cuts[i]);
        const Vec2 b = SquareEdge(start + sign * cuts[i + 1]);
        // No corner lies between neighbouring cuts, so a straight outer edge is exact. Add takes
        // four points, and repeating the last one turns the quad into a triangle.
        g.Add({local(centre), local(a), local(b), local(b)}, {uvAt(centre), uvAt(a), uvAt(b), uvAt(b)});
    }
}

}  // namespace engine
