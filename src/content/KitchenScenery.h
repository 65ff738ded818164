#pragma once

namespace engine {
class Transform;
}

namespace content {

/// The kitchen under `parent`: a chequered floor, the back wall with a window, cupboards and a clock,
/// counters with a stove, a sink and a fridge, a table with a chair, a dresser and a plant, and a warm
/// ceiling light. It keeps the character's lane (x in [-3, 3], z in [1, 4.5]) and the foreground (z in [-5,
/// 0]) clear; it builds no collider and no camera.
void BuildKitchenScenery(engine::Transform& parent);
/// What the kitchen's animals walk around: the counters, the fridge, the table, the chair, the dresser and
/// the plant.
void BuildKitchenObstacles(engine::Transform& parent);
/// Life in the kitchen: steam from the pot, a swinging lamp, the cat on its rounds and a budgie.
void BuildKitchenDecorations(engine::Transform& parent);

}  // namespace content
