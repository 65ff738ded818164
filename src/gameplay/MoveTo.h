#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/time/Routine.h"

namespace game {

/// A decorative animal: walks to `goal` on the navigation mesh, turns to the player and jumps, and from 9.2
/// seconds after arriving heads for `DestinationPositions[0]`, where it turns and jumps again and stays.
class MoveTo : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Vec2 smoothDeltaPosition{0.0f};
    engine::Vec2 velocity{0.0f};
    engine::Ref<engine::Transform> goal;  // scene-set: the first destination
    bool shouldMove = true;
    std::vector<engine::Ref<engine::Transform>> DestinationPositions;  // scene-set: entry 0 is the second
    engine::Vec3 oldPosition{0.0f};

    // Also callable from animation events.
    void StartEatFood();
    void EndEatFood();
    void JumpAnimal();

  protected:
    /// All components of the object exist.
    void Start() override;
    void Update() override;

  private:
    engine::Routine TurnAndJump();
    engine::Routine Relocate();
    engine::Coroutine relocation_;  // the one relocation sequence, once it has started
};

}  // namespace game
