#pragma once

namespace engine {
class Transform;
}

namespace content {

/// Builds the visible garden of the play field under `parent`: grass with a striped play lawn, a path,
/// fences, hedges, trees, bushes, flowers, hills and clouds, the sun and the ambient light. It keeps the
/// character's lane (x in [-3, 3], z in [1, 4.5]) and the foreground (z in [-5, 0]) clear; it builds no
/// collider and no camera.
void BuildGardenScenery(engine::Transform& parent);

}  // namespace content
