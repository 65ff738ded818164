#pragma once
#include <string_view>

#include "engine/gfx/Color.h"
#include "engine/object/Math.h"

namespace engine {
class Transform;
}

// Pieces that more than one world's scenery is made of.
namespace content {

/// A backdrop far behind everything: `horizon` at its foot deepening to `zenith` at its top.
void BuildSkyBackdrop(engine::Transform& parent, std::string_view key, engine::Color horizon,
                      engine::Color zenith);

/// The sun: a light turned by `euler` (degrees) of that colour and strength, and the ambient light.
void BuildSunlight(engine::Transform& parent, engine::Vec3 euler, engine::Color color, float intensity,
                   engine::Color ambient);

/// A few white clouds drifting slowly high over the far distance.
void BuildDriftingClouds(engine::Transform& parent);

/// The object that holds a world's navigation obstacles, under `parent`.
engine::Transform& BuildObstacleGroup(engine::Transform& parent);
/// A box the animals walk around: centred at `at`, of `size`, turned by `yaw` degrees.
void AddObstacleBox(engine::Transform& group, engine::Vec3 at, engine::Vec3 size, float yaw = 0);

}  // namespace content
