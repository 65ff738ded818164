#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace game {

/// Turns swipes from the bottom of the screen into throws of the level's food.
class ThrowMechanism : public engine::Component {
  public:
    /// Food keys of the current level, in the order the level names them, each once.
    std::vector<std::string> levelFoodKeys;

    /// Picks the food kinds of the current level.
    void SetFoodItemsPerLevel();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
