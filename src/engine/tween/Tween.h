#pragma once
#include <cstdint>
#include <functional>

#include "engine/object/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;

/// Handle to a running tween; empty/finished handles are harmless to use.
class TweenHandle {
  public:
    /// An empty handle.
    TweenHandle() = default;

    /// The curve of the progress; Linear unless set.
    TweenHandle& SetEase(Ease ease);
    /// Game seconds before it starts; the start value is read when it starts. No effect once it has started.
    TweenHandle& SetDelay(float seconds);
    /// Runs once when it reaches its end (not when cancelled, nor when its transform is destroyed).
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Stops it where it is, without its callback.
    void Cancel();
    /// Waiting or running, and its transform still exists.
    bool IsActive() const;

  private:
    friend class Tween;
    TweenHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0: empty handle
};

/// Moves, scales and rotates transforms over game time. Tweens of a destroyed transform end silently.
/// Tweens of the same transform do not cancel each other; each is applied in the order they were made.
/// A tween lands exactly on its end value; one of 0 seconds or less lands there at its first tick.
class Tween {
  public:
    /// World position from its value at the start to `worldTo`.
    static TweenHandle Move(Transform& target, Vec3 worldTo, float seconds);
    /// Local position, relative to the parent.
    static TweenHandle MoveLocal(Transform& target, Vec3 localTo, float seconds);
    /// Local scale.
    static TweenHandle Scale(Transform& target, Vec3 localScaleTo, float seconds);
    /// Slerp from the current world rotation to the orientation of `worldEulerTo` (degrees), the short way.
    static TweenHandle Rotate(Transform& target, Vec3 worldEulerTo, float seconds);
    /// As Rotate, for the rotation relative to the parent.
    static TweenHandle RotateLocal(Transform& target, Vec3 localEulerTo, float seconds);

    /// Cancels every tween of that transform; no callback runs.
    static void Cancel(Transform& target);
    /// Cancels every tween; no callback runs.
    static void CancelAll();
    /// Tweens waiting or running whose transform still exists.
    static int activeCount();

    /// Advances every tween by dt game seconds; new tweens made during a tick start on the next tick.
    static void Tick(float dt);

  private:
    friend class TweenHandle;
    struct Pool;
};

}  // namespace engine
