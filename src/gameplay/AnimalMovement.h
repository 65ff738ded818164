#pragma once
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/sound/AudioSource.h"
#include "engine/time/Routine.h"

namespace game {

/// One animal of the play field: a navigation agent carries it to its target (an idle spot or a missed food
/// item) while its animator shows walking, turning, eating and jumping; at the target it makes its act.
class AnimalMovement : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Vec2 smoothDeltaPosition{0.0f};
    engine::Vec2 velocity{0.0f};
    engine::Ref<engine::Transform> mTarget;
    bool shouldMove = true;
    float StopingDistance = 0.0f;  // scene-set: given back to the agent after each act
    float speed = 0.0f;            // scene-set: agent speed once the first act is done
    bool FirstAct = false;         // new: its first act at the front spot is still to come
    engine::Ref<engine::AudioSource> animalsound;
    engine::Vec3 oldPosition{0.0f};
    bool FirstThrowAfterNewAnimal = false;  // the player threw since it arrived: releases its jump

    /// Sends the animal to `target`; works before its own Start (it is sent right after it is spawned).
    void SetTarget(engine::Transform* target);
    void StartEatFood();
    void EndEatFood();
    /// Jumps; 5 times in 11 its box collider switches on and catches thrown food.
    void JumpAnimal();

  protected:
    /// All components of the object exist.
    void Start() override;
    void Update() override;

  private:
    void FindParts();
    /// Turns to face the player over a second, showing the turn.
    void TurnBack();
    /// Stops where it stands, turns back to the player and is freed a second later.
    void GiveUpTarget();
    engine::Routine PerformActAtTarget();
    engine::Routine RotateAnimal();
    engine::Routine sound();
    void PlayCall();

    engine::Ref<engine::BoxCollider> catcher_;
};

}  // namespace game
