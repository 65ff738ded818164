#pragma once
#include "engine/object/Transform.h"
#include "gameplay/CharacterMovement.h"

namespace content {

/// The Grumpel Mate standing at position 4 under `parent`: its look, face, mouth and head colliders, step
/// animations, move warning and ability effects. The caller gives it its head positions.
game::CharacterMovement& BuildGrumpelCharacter(engine::Transform& parent);

}  // namespace content
