#pragma once
#include <functional>

namespace engine {

/// How a windowed program's frames are paced.
struct HostLoopOptions {
    double frameSeconds = 1.0 / 60.0;
    /// Every frame advances exactly frameSeconds (screenshots, scripted runs).
    bool fixedFrames = false;
    /// Frames keep the display's pace; fixed frames that are not paced follow each other as fast as they can
    /// be drawn.
    bool paced = true;
};

/// Runs a windowed program's frames as the host wants them run. On the desktop it loops until `frame`
/// returns false, pacing with vsync or a sleep, then calls `done` and returns. In the browser frames come
/// from the page's animation callback: Run returns at once, and `done` runs after the last frame. `frame`
/// gets the real seconds since the previous frame (a fixed step with fixedFrames, and after the page was
/// hidden, so that time does not leap on its return).
class HostLoop {
  public:
    using Frame = std::function<bool(double elapsedSeconds)>;
    static void Run(const HostLoopOptions& options, Frame frame, std::function<void()> done);
};

}  // namespace engine
