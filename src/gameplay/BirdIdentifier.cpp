/*
 * Enables the object's Animator, if it has one, from a coroutine that Start launches and that
 * waits first.
 */
#include "gameplay/BirdIdentifier.h"

#include "engine/anim/Animator.h"

namespace game {

void BirdIdentifier::Start() {
    StartCoroutine(WakeUp());
}

engine::Routine BirdIdentifier::WakeUp() {
    co_await engine::WaitForSeconds{5.0f};
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(true);
}

}  // namespace game
