#pragma once

namespace engine {
class Transform;
}

namespace game {
class ThrowGuide;
class ThrowMechanism;
}  // namespace game

namespace content {

/// Builds what guides the player's swipes under `parent`, for `mechanism`: a faint ring that lies on the
/// spot a swipe aims at, a pulsing arrow over the launch zone, and the component that shows them.
game::ThrowGuide& BuildThrowGuides(engine::Transform& parent, game::ThrowMechanism& mechanism);

}  // namespace content
