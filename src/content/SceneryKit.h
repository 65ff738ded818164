#pragma once
#include <memory>
#include <span>
#include <string_view>

#include "engine/gfx/Color.h"
#include "engine/object/Math.h"

namespace engine {
class Mesh;
class Transform;
}  // namespace engine

// Pieces that more than one world's scenery is made of.
namespace content {

/// A backdrop far behind everything: `horizon` at its foot deepening to `zenith` at its top.
void BuildSkyBackdrop(engine::Transform& parent, std::string_view key, engine::Color horizon,
                      engine::Color zenith);

/// The sun: a light turned by `euler` (degrees) of that colour and strength, and the ambient light.
void BuildSunlight(engine::Transform& parent, engine::Vec3 euler, engine::Color color, float intensity,
                   engine::Color ambient);

/// A cloud of `puffs` (centre in x, y, z and radius in w), made under `key`. Clouds are flat white and far,
/// seen only from the player's side: each puff is a disc facing the camera, its outline that of a ball.
std::shared_ptr<engine::Mesh> CloudMesh(std::string_view key, std::span<const engine::Vec4> puffs);

/// A few white clouds drifting slowly high over the far distance.
void BuildDriftingClouds(engine::Transform& parent);

/// The object that holds a world's navigation obstacles, under `parent`.
engine::Transform& BuildObstacleGroup(engine::Transform& parent);
/// A box the animals walk around: centred at `at`, of `size`, turned by `yaw` degrees.
void AddObstacleBox(engine::Transform& group, engine::Vec3 at, engine::Vec3 size, float yaw = 0);

}  // namespace content
