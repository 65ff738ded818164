/*
 * Walks an animal to its goal and reacts once per arrival. Update compares the remaining distance
 * with the agent's radius, and shouldMove tells a walk that has just ended from standing still.
 * TurnAndJump then runs and starts Relocate, whose new destination sets the same cycle going
 * again.
 */
#include "gameplay/MoveTo.h"

#include "engine/object/Transform.h"
#include "engine/tween/Tween.h"
#include "gameplay/WalkingBlend.h"

namespace game {

void MoveTo::Start() {
    anim = GetComponent<engine::Animator>();
    agent = GetComponent<engine::NavMeshAgent>();
    if (agent && goal) agent->SetDestination(goal->position());
}

void MoveTo::Update() {
    if (!agent || !anim) return;
    if (agent->remainingDistance() > agent->radius) {
        shouldMove = true;
        anim->SetBool("move", true);
        UpdateWalkingParameters(*anim, transform(), smoothDeltaPosition, velocity, oldPosition);
    } else if (shouldMove) {
        // Clearing it first makes the arrival count once. As it begins true, an animal that starts
        // at its goal still turns and jumps.
        shouldMove = false;
        agent->isStopped = true;
        StartCoroutine(TurnAndJump());
    }
}

engine::Routine MoveTo::TurnAndJump() {
    // Keeps the agent from turning the body against the tween; Relocate hands rotation back.
    agent->updateRotation = false;
    engine::Tween::Rotate(transform(), {0.0f, 180.0f, 0.0f}, 0.2f);
    co_await engine::WaitForSeconds{0.2f};
    anim->SetBool("move", false);
    JumpAnimal();
    co_await engine::WaitForSeconds{1.0f};
    // The sequence repeats itself; another one on each arrival would pile up without end.
    if (!relocation_) relocation_ = StartCoroutine(Relocate());
}

engine::Routine MoveTo::Relocate() {
    // The same destination is given again every 8 seconds; once there the walker stays.
    while (true) {
        co_await engine::WaitForSeconds{8.0f};
        if (DestinationPositions.empty() || !DestinationPositions[0]) co_return;
        agent->ResetPath();
        agent->updateRotation = true;
        agent->SetDestination(DestinationPositions[0]->position());
        anim->SetBool("move", shouldMove);
    }
}

void MoveTo::StartEatFood() {
    if (anim) anim->SetBool("eat", true);
}

void MoveTo::EndEatFood() {
    if (anim) anim->SetBool("eat", false);
}

void MoveTo::JumpAnimal() {
    if (anim) anim->SetTrigger("jump");
}

}  // namespace game
