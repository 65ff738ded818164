#pragma once
#include <memory>
#include <optional>

#include "engine/gfx/Color.h"
#include "engine/object/Component.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;
class UiBatch;

/// Something a canvas draws over its RectTransform: an image, a raw texture or a text. Touches that land on
/// it stop here when it is a raycast target, even when it is fully transparent (an invisible blocker).
class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    const std::shared_ptr<Material>& material() const { return material_; }
    /// Null: the default UI look (texture times colour).
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    /// A button's state colour, multiplied into `color` when drawn (white: no tint).
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    /// The object's RectTransform; null when the object has a plain Transform (nothing is drawn then).
    RectTransform* rectTransform() const;

    /// Adds this graphic's quads, in screen pixels. `canvasScale` is the canvas's pixels per unit, `clip` the
    /// screen rectangle of the masks above it.
    virtual void Populate(UiBatch& batch, float canvasScale, const std::optional<Rect>& clip) = 0;
    /// Whether a screen point hits it (raycast target, inside its rectangle).
    virtual bool Raycast(Vec2 screenPoint) const;

  protected:
    Color DrawColor() const { return color_ * tint_; }

  private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
