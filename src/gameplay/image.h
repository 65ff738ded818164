#pragma once
#include <memory>

#include "engine/gfx/Sprite.h"
#include "engine/object/Component.h"

namespace game {

/// Shows the captured neutral face in the screen image on its own object.
class image : public engine::Component {
  public:
    std::shared_ptr<engine::Sprite> sprite;

  protected:
    void Start() override;
};

}  // namespace game
