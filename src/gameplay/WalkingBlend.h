#pragma once
#include "engine/object/Math.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

/// The walking parameters of a figure carried by a navigation agent, shared by the animals and the
/// decorative walkers: its displacement since the last frame, in its own right/forward axes, smoothed over
/// about 0.15 s, sets "turning" (sideways, -1..1) and "moving" (forward, up to 1). Call once per frame
/// while it walks.
void UpdateWalkingParameters(engine::Animator& anim, const engine::Transform& figure,
                             engine::Vec2& smoothDeltaPosition, engine::Vec2& velocity,
                             engine::Vec3& oldPosition);

}  // namespace game
