#pragma once
#include <optional>

#include "engine/gfx/Color.h"

namespace engine {

/// The screen the game draws on, in pixels with (0, 0) at the lower left. Windowed it follows the window's
/// drawable; headless it is a fixed phone-sized screen that tests may change.
class Screen {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    /// Size in pixels.
    static int width() { return width_; }
    static int height() { return height_; }
    /// The part of the screen not covered by notches or rounded corners (the whole screen on desktop).
    static Rect safeArea() {
        return safeArea_ ? *safeArea_ : Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    }
    /// Sets the safe area (a phone's platform layer, tests); nullopt: the whole screen again.
    static void SetSafeArea(std::optional<Rect> area) { safeArea_ = area; }
    static bool fullScreen() { return fullScreen_; }
    /// Switches the window between full screen and windowed; headless it only records the wish.
    static void SetFullScreen(bool on);

    /// Headless size (tests); the window sets it itself on every resize.
    static void SetSize(int width, int height);

  private:
    friend class Window;
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline bool fullScreen_ = false;
    static inline std::optional<Rect> safeArea_;
};

}  // namespace engine
