#pragma once
#include "engine/object/Component.h"

namespace game {

/// On the character's head: knocks food that hits it forward and up.
class characterHeadBounce : public engine::Component {
  protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
