#pragma once
#include "engine/gfx/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine {

class RectTransform;

/// Root of a screen-space UI: its rectangle covers the screen, measured in reference units. The scale from
/// units to pixels blends the width and height ratios of the screen to the reference resolution
/// (logarithmically, by matchWidthOrHeight: 0 follows the width, 1 the height), so a 1080x1920 layout fills
/// any phone. Canvases draw in sortingOrder (equal orders by activation), each in hierarchy order; later
/// draws cover earlier ones and take touches first. The object must have a RectTransform.
class Canvas : public Component {
  public:
    Vec2 referenceResolution() const { return referenceResolution_; }
    /// Sizes of zero or below are ignored.
    void SetReferenceResolution(Vec2 size);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    /// On a screen wider than the reference resolution's shape (a desktop window, a phone on its side), the
    /// canvas covers only a centred stage of that shape, the screen's full height; what is outside is left
    /// to the cameras (and to elements that reach past the canvas on purpose). Narrower screens: the whole.
    bool keepsReferenceAspect() const { return keepAspect_; }
    void SetKeepReferenceAspect(bool keep) { keepAspect_ = keep; }
    /// The screen rectangle the canvas covers, in pixels.
    Rect stage() const;

    /// Pixels per canvas unit for the current screen.
    float scaleFactor() const;
    /// Fits the root rectangle to the screen (the layout pass does this every frame).
    void FitToScreen();
    RectTransform* rectTransform() const;
    /// No canvas above it. A canvas inside another one is drawn as part of that one, as a plain element.
    bool isRootCanvas() const;

  protected:
    /// Joins the drawn canvases and fits itself to the screen.
    void OnEnable() override;
    void OnDisable() override;

  private:
    Vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.5f;
    int sortingOrder_ = 0;
    bool keepAspect_ = false;
};

}  // namespace engine
