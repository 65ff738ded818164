#pragma once
#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace game {

/// Keeps the magnet's extra camera on the character's face, wherever it stands, so its small view shows the
/// food whirling into the mouth. Sits on the camera's object; does nothing while no level has a character.
class MagnetViewCamera : public engine::Component {
  public:
    /// Where the camera stands from the face (metres; the character faces -z, towards the player).
    engine::Vec3 offset{0.0f, 0.3f, -2.6f};
    /// Where it looks, from the face: a little under it, so the chin and the food below it show.
    engine::Vec3 lookOffset{0.0f, -0.25f, 0.0f};

  protected:
    /// After the character has moved this frame.
    void LateUpdate() override;
};

}  // namespace game
