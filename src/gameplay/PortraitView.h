#pragma once
#include "engine/object/Component.h"

namespace game {

/// Keeps the play field's picture whole in any window: its camera's vertical field of view holds in windows
/// as wide as the portrait stage or wider (landscape shows more at the sides), and widens in narrower ones
/// (a tall phone), so that the stage's width still sees what a 9:16 portrait screen sees. Swipes are read
/// on that stage (ThrowMechanism::Stage), so a flick toward something aims at it in every window.
/// Sits on the camera's object.
class PortraitView : public engine::Component {
  public:
    /// Vertical, in degrees, on the portrait stage.
    float fieldOfView = 60.0f;  // scene-set

  protected:
    void OnEnable() override;
    /// Before anything reads the camera in the frame's updates (a window may have been resized).
    void Update() override;

  private:
    void Fit();
};

}  // namespace game
