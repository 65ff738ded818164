#pragma once
#include <memory>

#include "engine/gui/Graphic.h"

namespace engine {

class Sprite;
class UiGeometry;

/// A sprite (or plain colour without one) over the rectangle; optionally filled only in part: left to right,
/// bottom to top, or round like a clock hand (progress bars, timers); or sliced: the sprite's borders kept at
/// one canvas unit per pixel (shrunk evenly when the rectangle is too small), its edges and middle stretched.
class Image : public Graphic {
  public:
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Where the fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial: any of the four.
    enum class Origin { Bottom, Right, Top, Left };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    Origin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(Origin origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    /// Share shown when filled, clamped to [0, 1].
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool preserveAspect() const { return preserveAspect_; }
    /// Shows the whole sprite undistorted, centred in the rectangle (not when sliced).
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    /// Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Populate(UiBatch& batch, float canvasScale, const std::optional<Rect>& clip) override;

  private:
    void AddSliced(UiGeometry& g, const Rect& r, const Rect& uv) const;
    void AddRadial(UiBatch& batch, const Rect& r, const Rect& uv, const std::optional<Rect>& clip) const;

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    Origin fillOrigin_ = Origin::Bottom;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace engine
