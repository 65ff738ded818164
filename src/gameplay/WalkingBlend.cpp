/*
 * Turns a figure's displacement since the last call into two animator floats; the caller keeps the
 * smoothing state and the old position between frames.
 */
#include "gameplay/WalkingBlend.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"

namespace game {

void UpdateWalkingParameters(engine::Animator& anim, const engine::Transform& figure,
                             engine::Vec2& smoothDeltaPosition, engine::Vec2& velocity,
                             engine::Vec3& oldPosition) {
    const float dt = engine::Time::deltaTime();
    const engine::Vec3 position = figure.position();
    // The way the figure went since the last frame: forward walking reads as positive "moving".
    const engine::Vec3 d = position - oldPosition;
    const engine::Vec2 delta{glm::dot(d, figure.right()), glm::dot(d, figure.forward())};
    // At 0.03 s a fifth of the gap to the new delta is closed; the cap at 1 keeps a long frame
    // from overshooting it.
    smoothDeltaPosition = glm::mix(smoothDeltaPosition, delta, std::min(1.0f, dt / 0.15f));
    if (dt > 1e-5f) velocity = smoothDeltaPosition / dt;
    anim.SetFloat("turning", std::clamp(velocity.x, -1.0f, 1.0f));
    anim.SetFloat("moving", std::min(1.0f, velocity.y));
    oldPosition = position;
}

}  // namespace game
