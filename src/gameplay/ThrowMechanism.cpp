#include "gameplay/ThrowMechanism.h"

#include <algorithm>

#include "core/GameManager.h"

namespace game {

void ThrowMechanism::OnEnable() {
    SetFoodItemsPerLevel();
}

void ThrowMechanism::OnDisable() {
    levelFoodKeys.clear();
}

void ThrowMechanism::SetFoodItemsPerLevel() {
    levelFoodKeys.clear();
    if (!GameManager::instance) return;
    const auto& manager = *GameManager::instance;
    for (std::string& key : SplitField(manager.currentLevelInfo.FoodItems)) {
        const bool known = manager.gameData.FindFoodItem(key) != nullptr;
        if (known && std::find(levelFoodKeys.begin(), levelFoodKeys.end(), key) == levelFoodKeys.end())
            levelFoodKeys.push_back(std::move(key));
    }
}

}  // namespace game
