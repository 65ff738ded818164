/*
 * Derives rotation and scale afresh from elapsed time on each update, so no error builds up in the
 * pose.
 */
#include "ui/IdleWobble.h"

#include <cmath>

#include "engine/object/Transform.h"
#include "engine/time/Time.h"

namespace game {

void IdleWobble::Start() {
    restScale_ = transform().localScale();
    elapsed_ = phase;
}

void IdleWobble::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float turn = 6.2831853f * elapsed_ / period;
    transform().SetLocalEulerAngles({0, 0, degrees * std::sin(turn)});
    // Twice the sway's rate: two breaths per sway, between 0.96 and 1.04 of the resting size by
    // default.
    transform().SetLocalScale(restScale_ * (1 + breath * std::sin(2 * turn)));
}

}  // namespace game
