#pragma once
#include <vector>

#include "engine/object/Ref.h"
#include "engine/time/FrameLoop.h"

namespace engine {

class Animator;

/// Frame-loop hook that advances every enabled Animator after the updates.
class AnimSystem : public FrameSystem {
  public:
    static AnimSystem& Get();
    void AfterUpdate() override;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Reset();

  private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
