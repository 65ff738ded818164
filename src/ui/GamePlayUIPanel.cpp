#include "ui/GamePlayUIPanel.h"

#include "core/GameManager.h"

namespace game {

void GamePlayUIPanel::DeActiveStrekMultplier() {
    isStreakEnabled = false;
    if (!GameManager::instance) return;
    GameManager::instance->StreakCounter = 0;
    GameManager::instance->playerCurrentStreakValue = 0;
}

}  // namespace game
