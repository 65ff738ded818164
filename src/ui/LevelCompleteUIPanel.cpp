#include "ui/LevelCompleteUIPanel.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "ui/UIManager.h"

namespace game {

void LevelCompleteUIPanel::PopulateUi(int startsWon) {
    const int n = static_cast<int>(stars.size());
    for (int i = 0; i < n; ++i) {
        const int face = i < startsWon ? i : i + n;
        if (stars[i] && face < static_cast<int>(starSprites.size())) stars[i]->SetSprite(starSprites[face]);
    }
}

void LevelCompleteUIPanel::UpdateData(int level, int points, int coins, int bestScore) {
    if (coinsAchieved) coinsAchieved->SetText(std::to_string(coins) + " Coins");
    if (pointsAchieved) pointsAchieved->SetText(std::to_string(points) + " Pts");
    if (BestScore) BestScore->SetText(std::to_string(bestScore) + " Pts");
    if (Level) Level->SetText("Level " + std::to_string(level) + " Cleared");
}

void LevelCompleteUIPanel::OnHome() {
    engine::Time::SetTimeScale(1);
    ClickSound();
    UIManager::instance->OnMainMenu();
}

void LevelCompleteUIPanel::OnRestart() {
    engine::Time::SetTimeScale(1);
    ClickSound();
    UIManager::instance->OnRestart();
}

void LevelCompleteUIPanel::OnNext() {
    engine::Time::SetTimeScale(1);
    ClickSound();
    UIManager::instance->OnNext();
}

void LevelCompleteUIPanel::LateUpdate() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnBackPressed();
}

}  // namespace game
