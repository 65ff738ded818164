#include "ui/UIManager.h"

#include "avatar/CameraPopUp.h"
#include "core/GameManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "ui/GameOverUIPanel.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/PauseUIPanel.h"
#include "ui/ShopUIPanel.h"

namespace game {

void UIManager::Awake() {
    if (instance && instance.Get() != this) {
        Destroy(this);
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
}

engine::GameObject* UIManager::InstantiateUI(const engine::Template& prefab) {
    if (!MainCanvas) {
        engine::Log::Error("UIManager: no canvas to show '{}' on", prefab.path());
        return nullptr;
    }
    return engine::Instantiate(prefab, &MainCanvas->transform());
}

void UIManager::DestroyAll() {
    GamePlayUIPanel::DestroySelf();
    MainMenuUIPanel::DestroySelf();
    PauseUIPanel::DestroySelf();
    GameOverUIPanel::DestroySelf();
    LevelCompleteUIPanel::DestroySelf();
    LevelSelectionUIPanel::DestroySelf();
    ShopUIPanel::DestroySelf();
    CameraPopUp::DestroySelf();
}

void UIManager::OnMainMenu() {
    DestroyAll();
    GameManager::instance->gameState = GameState::MAIN_MENU;
    InstantiateUI(MainMenuUIPrefab);
}

void UIManager::onPlayBtnClicked() {
    if (engine::PlayerPrefs::GetInt("AvatarSelected") == 0) {
        GameManager::instance->OnAvatarCapture();
        return;
    }
    DestroyAll();
    OnLevelSelection();
}

void UIManager::OnLevelSelection() {
    DestroyAll();
    GameManager::instance->gameState = GameState::LEVEL_SELECTION;
    InstantiateUI(LevelSelectionUIPrefab);
}

void UIManager::OnLevelSelected(int levelId) {
    GameManager::instance->LevelKey = levelId;
    OnGamePlay();
}

void UIManager::OnGamePlay() {
    DestroyAll();
    GameManager::instance->OnGamePlay();
}

void UIManager::ShowGamePlayUI() {
    InstantiateUI(GamePlayUIPrefab);
}

void UIManager::OnRestart() {
    if (GameManager::instance->gameState == GameState::STATE_GAMEPLAY) return;
    DestroyAll();
    GameManager::instance->Restart();
}

void UIManager::OnNext() {
    if (GameManager::instance->gameState == GameState::STATE_GAMEPLAY) return;
    DestroyAll();
    GameManager::instance->Next();
}

void UIManager::OnShopButtonClick() {
    DestroyAll();
    InstantiateUI(ShopUIPrefab);
}

void UIManager::OnSettingButtonClicked() {
    InstantiateUI(SettinUIPrefab);
}

void UIManager::OnPauseButtonClick() {
    auto& manager = *GameManager::instance;
    stateBeforePause = manager.gameState;
    if (manager.gameState == GameState::STATE_GAMEPLAY) {
        manager.gameState = GameState::STATE_PAUSED;
        engine::Time::SetTimeScale(0);
    }
    InstantiateUI(PauseUIPrefab);
}

void UIManager::OnResumeButtonClick() {
    GameManager::instance->gameState = GameState::STATE_GAMEPLAY;
}

void UIManager::OnPauseExitButtonClick() {
    GameManager::instance->gameState = stateBeforePause;
    if (stateBeforePause != GameState::STATE_GAMEPLAY) return;
    DestroyAll();
    InstantiateUI(GamePlayUIPrefab);
    engine::Time::SetTimeScale(1);
}

void UIManager::OnSettingExitButtonClick() {
    GameManager::instance->gameState = stateBeforePause;
}

void UIManager::ActiveStrekMultplier(int) {
    // The HUD shows the multiplier once it has its widgets.
}

void UIManager::HideAbilityMenu() {
    // The HUD's ability dock closes here once it has one.
}

void UIManager::onActivityBtnClicked(const std::string& key) {
    engine::Log::Info("onActivityBtnClicked...{}", key);
    GameManager::instance->ActivateAbility(key);
}

void UIManager::OnAbilityEnd() {
    // The HUD resets its ability button here once it has one.
}

void UIManager::InitGrumpelMeter() {
    // The meter gauge arrives with the HUD; until then there is nothing to bind.
}

void UIManager::ResetGrumpelMeter() {}

void UIManager::ClearScoreEffects() {
    for (auto& text : scoreEffectList)
        if (text) Destroy(text.Get());
    scoreEffectList.clear();
}

void UIManager::ShowGameOver() {
    ClearScoreEffects();
    GameManager::instance->gameState = GameState::STATE_OVER;
    InstantiateUI(GameOverUIPrefab);
    engine::Time::SetTimeScale(0);
}

void UIManager::GoToCamerSettings() {
    GameManager::instance->GoToCamerSettings();
}

void UIManager::AdoptSceneCanvas() {
    // The start-up canvas survives scene loads, so it is found when the level brings none of its own.
    if (auto* canvas = engine::FindObjectOfType<engine::Canvas>()) MainCanvas = canvas;
}

}  // namespace game
