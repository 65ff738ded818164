#pragma once
#include "engine/object/ComponentList.h"
#include "engine/time/FrameLoop.h"

namespace engine {

class Animator;

/// Frame-loop hook that advances every enabled Animator after the updates.
class AnimSystem : public FrameSystem {
  public:
    static AnimSystem& Get();
    /// Advances every enabled Animator by the frame's game time.
    void AfterUpdate() override;
    /// Animators join when enabled and leave when disabled.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    /// Forgets every animator (shutdown, tests).
    void Reset();

  private:
    ComponentList<Animator> animators_;
};

}  // namespace engine
