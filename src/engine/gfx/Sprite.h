#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/gfx/Color.h"
#include "engine/object/Math.h"

namespace engine {

class Texture2D;

/// A rectangle of a texture shown by UI images: the rectangle in pixels, a pivot and a scale.
class Sprite {
  public:
    /// `rect` in pixels of `texture` (clamped to it); `pivot` relative to the rectangle, (0, 0) its lower
    /// left and (1, 1) its upper right; `pixelsPerUnit` pixels per world unit.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    /// A sprite of the whole of a packed picture (by path under "Resources/", no extension), pivot in the
    /// centre, named after the file; null when the picture is missing.
    static std::shared_ptr<Sprite> Load(std::string_view path);

    /// The picture the sprite shows a part of.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// The rectangle in texture coordinates (0 to 1, origin at the lower left).
    Rect uvRect() const;
    /// Pixels kept unstretched at each edge (left, bottom, right, top) when an image draws the sprite sliced.
    Vec4 border() const { return border_; }
    /// Clamped so that opposite borders fit the rectangle.
    void SetBorder(Vec4 border);

    std::string name;

  private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    Vec4 border_{0, 0, 0, 0};
};

}  // namespace engine
