/*
 * Drives the tweens on game time, so scale 0 freezes them.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace engine {

void TweenSystem::AfterUpdate() {
    Tween::Tick(Time::deltaTime());
}

}  // namespace engine
