#pragma once
#include "engine/object/Component.h"

namespace game {

/// A stand-alone look at a gallery picture: asks for gallery access when it is created, and on PickImage
/// shows the picked picture on a quad in front of the main camera for five seconds. No screen of the game
/// places it; it is there for scenes that want it.
class galleryPicker : public engine::Component {
  public:
    void PickImage(int maxSize);

    static constexpr float kDistance = 2.5f;
    static constexpr float kSeconds = 5.0f;

  protected:
    void Awake() override;
};

}  // namespace game
