#pragma once
#include "engine/gfx/Color.h"
#include "engine/gui/RectTransform.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Canvas;
}

namespace game {

/// Fits a full-screen UI rect, such as a panel's root, to the part of the screen free of notches and rounded
/// corners, and covers the strips above and below it with black bars. It fits on each activation and again
/// whenever the screen's safe area or size changes (a resized or rotated window).
class SafeAreaBounds : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> rectTrans;
    engine::Ref<engine::RectTransform> rectTransTop;     // the bar above the area, "Top"
    engine::Ref<engine::RectTransform> rectTransBottom;  // the bar below it, "Bottom"
    /// The area last applied, in screen pixels.
    engine::Rect lastSafeArea{};
    /// An area has been applied since the component last became active.
    bool SafeAreaApplied = false;
    /// The device's safe area in screen pixels, origin at the bottom left; the zero rect until the first
    /// bounds record it, and kept current when it changes.
    static inline engine::Rect safeArea{};

    /// Anchors the rect to `area` (screen pixels; the part of it on the canvas's stage) and sizes each bar to
    /// the strip it covers, the screen's width and the inset's height, in canvas units; a bar over an empty
    /// strip stays hidden.
    void ApplySafeArea(engine::Rect area);

  protected:
    /// Asks for exclusive full screen, makes a fresh pair of hidden bars, and fits to the screen's area.
    void OnEnable() override;
    /// Records the device's safe area once per run, unless some bounds already did.
    void Start() override;
    /// Follows changes of the screen's safe area or size.
    void LateUpdate() override;

  private:
    engine::Ref<engine::RectTransform> MakeBar(const char* name, engine::Vec2 anchor, engine::Vec2 pivot);
    /// The canvas that lays out the rect's screen, or null.
    const engine::Canvas* RootCanvas() const;
    void FollowScreen();

    engine::Vec2 appliedScreen_{0, 0};  // the screen size the last area was applied for
};

}  // namespace game
