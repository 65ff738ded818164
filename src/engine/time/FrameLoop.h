#pragma once
#include <vector>

namespace engine {

/// A runtime service that the frame loop ticks at its fixed points (input, physics, tweens, rendering).
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    /// Very first in the frame: pending scene loads happen here.
    virtual void BeginFrame() {}
    /// First in the frame after BeginFrame, before any physics step.
    virtual void PollInput() {}
    /// Once per physics step, after every FixedUpdate of that step; contact callbacks belong here.
    virtual void PhysicsStep(float stepSeconds) { (void)stepSeconds; }
    /// After every Update, before the frame's routines resume.
    virtual void AfterUpdate() {}
    /// After LateUpdate, before end-of-frame routines.
    virtual void Render() {}
};

/// Runs one frame: input, physics steps (FixedUpdate, physics), Update, tweens, routines, LateUpdate,
/// render, end-of-frame routines, due destructions. See docs/runtime.md.
class FrameLoop {
  public:
    /// Systems are ticked in the order added; the loop does not own them.
    static void AddSystem(FrameSystem* system);
    static void RemoveSystem(FrameSystem* system);
    /// Advances real time by `unscaledSeconds` and game time by the same times the time scale (capped).
    static void RunFrame(double unscaledSeconds);
    /// Back to frame 0, time 0, scale 1, no pending physics time. Systems stay.
    static void ResetClock();
    /// Whether a frame of `unscaledSeconds` run now would take at least one physics step (input that must
    /// reach FixedUpdate is timed with it).
    static bool FixedStepDue(double unscaledSeconds);
    /// Whether the frame being run takes at least one physics step (known from its start).
    static bool frameTakesFixedStep() { return frameTakesFixedStep_; }
    /// The real seconds the frame being run (or the last one) was given, exactly as passed to RunFrame.
    static double frameSeconds() { return frameSeconds_; }

  private:
    static inline std::vector<FrameSystem*> systems_;
    static inline double accumulator_ = 0.0;
    static inline bool frameTakesFixedStep_ = false;
    static inline double frameSeconds_ = 0.0;
};

}  // namespace engine
