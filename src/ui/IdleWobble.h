#pragma once
#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace game {

/// A gentle, endless sway and breath of a picture on a card (real time, so it moves over a stopped game).
class IdleWobble : public engine::Component {
  public:
    float degrees = 4.0f;  // scene-set: sway to each side
    float breath = 0.04f;  // scene-set: share of the size it grows and shrinks by
    float period = 2.2f;   // scene-set: seconds of one sway
    float phase = 0.0f;    // scene-set: seconds into the sway at the start

  protected:
    /// Takes the picture's resting pose.
    void Start() override;
    void Update() override;

  private:
    engine::Vec3 restScale_{1.0f};
    float elapsed_ = 0;
};

}  // namespace game
