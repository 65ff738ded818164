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
    /// The part of the screen not covered by notches or rounded corners (the whole screen unless set).
    static Rect safeArea();
    /// Sets the safe area for the current size (a phone's platform layer, `--safe-area`, tests); nullopt:
    /// the whole screen again. The strips it leaves at each edge keep their pixels when the size changes
    /// later, as a phone's notch does when a window is resized.
    static void SetSafeArea(std::optional<Rect> area);
    static bool fullScreen() { return fullScreen_; }
    /// Switches the window between full screen and windowed; headless it only records the wish.
    static void SetFullScreen(bool on);

    enum class FullScreenMode { Windowed, ExclusiveFullScreen };
    /// What the game asks of the device: a phone hides its system bars in exclusive mode. A desktop window
    /// keeps the size and full-screen state its player chose (F11), so there the wish is only recorded.
    static FullScreenMode fullScreenMode() { return fullScreenMode_; }
    static void SetFullScreenMode(FullScreenMode mode) { fullScreenMode_ = mode; }

    /// Headless size (tests); the window sets it itself on every resize.
    static void SetSize(int width, int height);

  private:
    friend class Window;
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline bool fullScreen_ = false;
    static inline FullScreenMode fullScreenMode_ = FullScreenMode::Windowed;
    struct Insets {
        float left, bottom, right, top;
    };
    static inline std::optional<Insets> safeInsets_;
};

}  // namespace engine
