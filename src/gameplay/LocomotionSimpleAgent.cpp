/*
 * Start fetches the object's animator and, when there is none, does nothing.
 */
#include "gameplay/LocomotionSimpleAgent.h"

namespace game {

void LocomotionSimpleAgent::Start() {
    anim = GetComponent<engine::Animator>();
    if (!anim) return;
    anim->SetFloat("x", 1.0f);
    anim->SetFloat("y", 1.0f);
}

}  // namespace game
