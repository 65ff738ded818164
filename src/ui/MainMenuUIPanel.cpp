/*
 * Runs the main menu. On creation it claims the panel's single slot and writes both balances;
 * after that its button handlers pass control on, mostly to the UI manager, and hold no state of
 * their own. Once a frame it compares the coin text and the unsaved-progress warning with the
 * stored values and touches them only on a difference. Gems have no such refresh, so their text
 * changes only through OnGem.
 */
#include "ui/MainMenuUIPanel.h"

#include <string>

#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/AdsManager.h"
#include "services/LeaderboardManager.h"
#include "ui/UIManager.h"

namespace game {

void MainMenuUIPanel::Awake() {
    // A duplicate has just asked for its own destruction here, so it must not go on to click and
    // write texts.
    if (!RegisterPanel()) return;
    OnCoin();
    OnGem();
}

void MainMenuUIPanel::OnPlay() {
    ClickSound();
    UIManager::instance->onPlayBtnClicked();
}

void MainMenuUIPanel::OnCoin() {
    ClickSound();
    if (coinText) coinText->SetText(std::to_string(Global::GetPlayerBooster(Global::Coins)));
}

void MainMenuUIPanel::OnGem() {
    ClickSound();
    if (GemsText) GemsText->SetText(std::to_string(Global::GetPlayerBooster(Global::Gems)));
}

void MainMenuUIPanel::OnSettings() {
    ClickSound();
    // Closing the settings restores this state; without it the menu would be left in the start-up state.
    UIManager::instance->stateBeforePause = GameState::MAIN_MENU;
    UIManager::instance->InstantiateUI(UIManager::instance->SettinUIPrefab);
}

void MainMenuUIPanel::OnLeaderBoard() {
    ClickSound();
    if (LeaderboardManager::instance) LeaderboardManager::instance->OpenLeaderboard();
}

void MainMenuUIPanel::OnShopButton() {
    ClickSound();
    // This menu's own object is among those destroyed, so the lines after it work through
    // singletons and touch no member.
    UIManager::instance->DestroyAll();
    UIManager::instance->InstantiateUI(UIManager::instance->ShopUIPrefab);
    AdsManager::Sdk().HideBanner();
}

void MainMenuUIPanel::OnAvtarCapture() {
    GameManager::instance->OnAvatarCapture(false);
    AdsManager::Sdk().HideBanner();
}

void MainMenuUIPanel::OnTutorialButtonClicked() {
    ClickSound();
    engine::Log::Debug("OnTutorialButtonClicked...");
}

void MainMenuUIPanel::LateUpdate() {
    if (UnsavedWarning) {
        const bool unsaved = Global::HasUnsavedProgress() || engine::PlayerPrefs::HasUnsavedChanges();
        if (UnsavedWarning->activeSelf() != unsaved) UnsavedWarning->SetActive(unsaved);
    }
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) ClickSound();
    // Coins also arrive while the menu is up (a rewarded video closed over it).
    const std::string coins = std::to_string(Global::GetPlayerBooster(Global::Coins));
    if (coinText && coinText->text() != coins) coinText->SetText(coins);
}

}  // namespace game
