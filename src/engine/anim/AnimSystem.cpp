/*
 * Keeps the list of animators that have joined and moves the active ones on once per frame.
 */
#include "engine/anim/AnimSystem.h"

#include "engine/anim/Animator.h"
#include "engine/time/Time.h"

namespace engine {

AnimSystem& AnimSystem::Get() {
    static AnimSystem system;
    return system;
}

void AnimSystem::AfterUpdate() {
    // Read once, so all animators in this pass advance by the same step.
    const float dt = Time::deltaTime();
    animators_.ForEachActive("Animator advance", [dt](Animator& a) { a.Advance(dt); });
}

void AnimSystem::Add(Animator& animator) {
    animators_.Add(animator);
}

void AnimSystem::Remove(Animator& animator) {
    animators_.Remove(animator);
}

void AnimSystem::Reset() {
    animators_.Clear();
}

}  // namespace engine
