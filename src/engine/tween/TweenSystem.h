#pragma once
#include "engine/time/FrameLoop.h"

namespace engine {

/// Frame-loop hook: ticks the tweens with Time::deltaTime() after the updates.
class TweenSystem : public FrameSystem {
  public:
    void AfterUpdate() override;
};

}  // namespace engine
