#pragma once

namespace engine {
class Transform;
}

namespace content {

/// The beach under `parent`: sand with a play patch, the sea to the horizon with foam washing up, palms,
/// umbrellas, a sand castle, a lifeguard tower, rocks, shells and clouds, the sun and the ambient light. It
/// keeps the character's lane (x in [-3, 3], z in [1, 4.5]) and the foreground (z in [-5, 0]) clear; it
/// builds no collider and no camera.
void BuildBeachScenery(engine::Transform& parent);
/// What the beach's animals walk around: the castle, the palms, the umbrellas, the post and the tower.
void BuildBeachObstacles(engine::Transform& parent);
/// Life on the beach: crabs, a bouncing ball, a boat out at sea and gulls.
void BuildBeachDecorations(engine::Transform& parent);

}  // namespace content
