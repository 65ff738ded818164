#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Math.h"

namespace app {

/// Takes the three face pictures as a player would: from the main menu into the capture screen, the gender,
/// then capture and next three times, then share and the last panel's way on. Drive it by calling BeforeFrame
/// before every frame; it taps buttons through the same input queue as a mouse.
class AutoCapture {
  public:
    /// `gender` is "male" or "female". A step that cannot be taken within `stepSeconds` of game time fails.
    explicit AutoCapture(std::string gender, double stepSeconds = 30.0);

    /// Frames the faces from a gallery pick instead of the camera: presses the gallery button, then drags
    /// the picture by `drag` screen pixels and makes `zoomSteps` pinch steps (negative: pinching in).
    void UseGallery(engine::Vec2 drag, int zoomSteps);

    /// Queues the touches of the coming frame. False once done or failed.
    bool BeforeFrame();
    /// Set once it has failed: what went wrong, in one line.
    const std::optional<std::string>& failure() const { return failure_; }
    /// The files written, once done.
    const std::vector<std::string>& files() const { return files_; }

  private:
    enum class Step {
        Menu,
        Gender,
        Gallery,
        Framed,
        Gesture,
        Capture,
        Next,
        Share,
        Shared,
        Skip,
        Leave,
        Done
    };
    /// Taps the button `name` when it can be pressed now; false (nothing queued) otherwise.
    bool Press(const char* name);
    void Fail(std::string why);
    void Advance(Step next);

    std::string gender_;
    double stepSeconds_;
    Step step_ = Step::Menu;
    int taken_ = 0;
    double stepStart_ = 0;
    void PlanGestures(engine::Vec2 centre);

    bool gallery_ = false;
    engine::Vec2 drag_{0.0f};
    int zoomSteps_ = 0;
    std::deque<std::function<void()>> gestures_;  // one a frame: the drag and the pinch
    std::optional<engine::Vec2> lift_;            // a finger is down and lifts here in the next frame
    std::optional<std::string> failure_;
    std::vector<std::string> files_;
};

}  // namespace app
