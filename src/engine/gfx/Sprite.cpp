/*
 * Builds sprites as pixel rectangles of a shared texture and converts them to texture coordinates.
 * Load hands the whole picture to Create, which refuses a null texture and clamps the rectangle;
 * SetBorder and uvRect then work from the rectangle it stored.
 */
#include "engine/gfx/Sprite.h"

#include <algorithm>

#include "engine/gfx/Texture2D.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    rect.x = std::clamp(rect.x, 0.0f, w);
    rect.y = std::clamp(rect.y, 0.0f, h);
    // The corner is clamped first, so the size is limited to what is left: in a texture 100 wide,
    // x 80 with width 50 becomes x 80 with width 20.
    rect.width = std::clamp(rect.width, 0.0f, w - rect.x);
    rect.height = std::clamp(rect.height, 0.0f, h - rect.y);
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    sprite->name = sprite->texture_->name;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    auto texture = Texture2D::Load(path);
    if (!texture) return nullptr;
    return Create(texture,
                  {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

void Sprite::SetBorder(Vec4 border) {
    auto fit = [](float& a, float& b, float span) {
        a = std::max(a, 0.0f);
        b = std::max(b, 0.0f);
        // Borders that are too wide together shrink in proportion: 30 and 10 on a span of 20 give
        // k = 0.5, so 15 and 5.
        if (a + b > span) {
            const float k = span / (a + b);
            a *= k;
            b *= k;
        }
    };
    fit(border.x, border.z, rect_.width);
    fit(border.y, border.w, rect_.height);
    border_ = border;
}

Rect Sprite::uvRect() const {
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
