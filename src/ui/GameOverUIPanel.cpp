/*
 * Fills in the two score texts and passes the player's choice on to UIManager, with Escape acting
 * as Home.
 */
#include "ui/GameOverUIPanel.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "ui/UIManager.h"

namespace game {

void GameOverUIPanel::UpdateData(int points, int bestScore) {
    if (ScoreText) ScoreText->SetText(std::to_string(points) + " Pts");
    if (BestText) BestText->SetText(std::to_string(bestScore) + " Pts");
}

void GameOverUIPanel::OnHome() {
    // Time may be stopped under the card; it must run again for whatever UIManager opens next.
    engine::Time::SetTimeScale(1);
    UIManager::instance->OnMainMenu();
    ClickSound();
}

void GameOverUIPanel::OnRestart() {
    engine::Time::SetTimeScale(1);
    UIManager::instance->OnRestart();
    ClickSound();
}

void GameOverUIPanel::LateUpdate() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnBackPressed();
}

}  // namespace game
