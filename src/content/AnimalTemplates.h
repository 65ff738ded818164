#pragma once
#include <string>

#include "engine/object/Math.h"

namespace engine {
class Transform;
}

namespace content {

/// Registers the templates "Animals/Dog", "Animals/Cat", "Animals/Goose" and "Animals/Bird" that the
/// levels' obstacle lists name. Each animal has its model, an animator with the parameters "move",
/// "turning", "moving", "eat" and "jump", a navigation agent, its call, and a box collider tagged "Animals"
/// that is off until it jumps; the bird has its call and an animator that starts later.
void RegisterAnimalTemplates();

/// Decorations of the play field, under `parent`: a walker that goes to `goal`, later to `second`.
void BuildGooseWalker(engine::Transform& parent, engine::Vec3 start, engine::Transform& goal,
                      engine::Transform& second);
void BuildCatWalker(engine::Transform& parent, engine::Vec3 start, engine::Transform& goal,
                    engine::Transform& second);
/// A duck waddling on the spot.
void BuildWaddlingDuck(engine::Transform& parent, engine::Vec3 at, float yawDegrees);
/// A bird perched at `at`, calling ("Audio/" + `call`) now and then when food touches it.
void BuildPerchedBird(engine::Transform& parent, engine::Vec3 at, float yawDegrees,
                      const std::string& call = "Bird");

}  // namespace content
