#pragma once
#include "engine/object/Component.h"

namespace game {

/// What a player sees while the game starts: the title and the mascot, until the first screen is up.
class StartupSplash : public engine::Component {
  protected:
    /// Goes once the game manager has shown its first screen (the main menu, or a level started at once).
    void LateUpdate() override;
};

}  // namespace game
