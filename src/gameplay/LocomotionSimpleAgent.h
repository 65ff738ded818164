#pragma once
#include "engine/anim/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

/// Primes the walking animation of an animated figure: sets its floats "x" and "y" to 1 once.
class LocomotionSimpleAgent : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;

  protected:
    /// All components of the object exist.
    void Start() override;
};

}  // namespace game
