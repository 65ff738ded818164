#pragma once
#include "engine/anim/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

/// Shows a warning sign while the character's animator says a step is coming ("MoveAlert").
class MoveAlertSign : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;  // scene-set
    engine::Ref<engine::GameObject> sign;    // scene-set

  protected:
    void LateUpdate() override;
};

}  // namespace game
