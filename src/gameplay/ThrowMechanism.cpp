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
    // Split at every "," with no trimming: keys are compared exactly.
    const std::string& list = GameManager::instance->currentLevelInfo.FoodItems;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        std::string key = list.substr(start, end - start);
        if (std::find(levelFoodKeys.begin(), levelFoodKeys.end(), key) == levelFoodKeys.end() &&
            GameManager::instance->gameData.FindFoodItem(key))
            levelFoodKeys.push_back(std::move(key));
        start = end + 1;
    }
}

}  // namespace game
