/*
 * Creates and removes the game's screens on one canvas and routes their buttons to the game
 * manager and its play session. A change of screen generally runs in a fixed order: remove the
 * open panels, set the new state or start the level, then instantiate the next prefab. Pausing
 * differs: the HUD stays beneath the card, and stateBeforePause decides whether closing the card
 * restarts the clock. Score texts in flight and the linked meter are shared state that the
 * end-of-level screens clear. Many methods use the game manager without a check, so it must exist
 * before they are called.
 */
#include "ui/UIManager.h"

#include <utility>

#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/gfx/Screen.h"
#include "engine/gui/Button.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "services/Utils.h"
#include "ui/CameraPopUp.h"
#include "ui/DestroyScore.h"
#include "ui/GameOverUIPanel.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/PauseUIPanel.h"
#include "ui/PopUp.h"
#include "ui/ShopUIPanel.h"

namespace game {

void UIManager::Awake() {
    // A second manager, for example from a reloaded scene, removes only its component and leaves
    // the registered one in charge.
    if (instance && instance.Get() != this) {
        Destroy(this);
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
}

// Returns null when there is no canvas, so callers that go on to use the new object have to test
// it.
engine::GameObject* UIManager::InstantiateUI(const engine::Template& prefab) {
    if (!MainCanvas) {
        engine::Log::Error("UIManager: no canvas to show '{}' on", prefab.path());
        return nullptr;
    }
    return engine::Instantiate(prefab, &MainCanvas->transform());
}

// DestroySelf empties a panel's instance at once, which lets a new panel of the same class
// register straight afterwards instead of removing itself as a duplicate. Message boxes, score
// texts and ability alerts are not covered here.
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
    GameManager::instance->session.ShowingMenu(GameState::MAIN_MENU);
    InstantiateUI(MainMenuUIPrefab);
}

void UIManager::onPlayBtnClicked() {
    // While the stored value reads 0, play leads to the avatar capture instead of the levels, and
    // the menu is left standing.
    if (engine::PlayerPrefs::GetInt("AvatarSelected") == 0) {
        GameManager::instance->OnAvatarCapture(true);
        return;
    }
    DestroyAll();
    OnLevelSelection();
}

void UIManager::OnLevelSelection() {
    DestroyAll();
    GameManager::instance->session.ShowingMenu(GameState::LEVEL_SELECTION);
    InstantiateUI(LevelSelectionUIPrefab);
}

void UIManager::OnLevelSelected(int levelId) {
    DestroyAll();
    GameManager::instance->PlayLevel(levelId);
}

void UIManager::ShowGamePlayUI() {
    InstantiateUI(GamePlayUIPrefab);
}

void UIManager::OnRestart() {
    // A request made while a level is being played is dropped before any panel is removed; OnNext
    // has the same guard.
    if (GameManager::instance->gameState == GameState::STATE_GAMEPLAY) return;
    DestroyAll();
    GameManager::instance->Restart();
}

void UIManager::OnNext() {
    if (GameManager::instance->gameState == GameState::STATE_GAMEPLAY) return;
    DestroyAll();
    GameManager::instance->Next();
}

void UIManager::OnPauseButtonClick() {
    stateBeforePause = GameManager::instance->session.Pause();
    // Only a running level is frozen. The matching test in OnPauseExitButtonClick sets the scale
    // back to 1, so the two conditions must stay the same.
    if (stateBeforePause == GameState::STATE_GAMEPLAY) engine::Time::SetTimeScale(0);
    InstantiateUI(PauseUIPrefab);
}

void UIManager::OnResumeButtonClick() {
    GameManager::instance->session.Resume();
}

void UIManager::OnPauseExitButtonClick() {
    GameManager::instance->session.ReturnTo(stateBeforePause);
    if (stateBeforePause != GameState::STATE_GAMEPLAY) return;
    // Closing the card goes back to the level as it stood: the HUD under it keeps its score, streak label,
    // running ability and ring, and its gauge stays the linked meter. A fresh HUD would start from nothing.
    PauseUIPanel::DestroySelf();
    engine::Time::SetTimeScale(1);
}

void UIManager::OnSettingExitButtonClick() {
    GameManager::instance->session.ReturnTo(stateBeforePause);
}

void UIManager::ShowScoreUp(int points, int total) {
    const GameState state = GameManager::instance->gameState;
    // Once the level has ended, its score texts are cleared, and one added later would lie over
    // the result screen.
    if (state == GameState::STATE_OVER || state == GameState::LEVEL_COMPLETE) return;
    engine::GameObject* text = InstantiateUI(ScoreEffectText);
    if (!text) return;
    // 5 points show as "+5" and -5 as "-5", since a negative number brings its own sign; 0 shows
    // as plain "0".
    if (auto* label = text->GetComponentInChildren<engine::Text>())
        label->SetText(points > 0 ? fmt::format("+{}", points) : fmt::format("{}", points));
    // The new total travels with the text; the HUD's score is not changed here but in
    // UpdateScorePoints.
    if (auto* flight = text->GetComponent<DestroyScore>()) flight->total = total;
    // Entries stay listed even after their text is gone, which is why ClearScoreEffects tests each
    // one before destroying it.
    scoreEffectList.emplace_back(text);
}

void UIManager::UpdateScorePoints(int total) {
    auto* hud = GamePlayUIPanel::instance.Get();
    if (!hud || !hud->ScoreText) return;
    hud->ScoreText->SetText(std::to_string(total));
}

void UIManager::ActiveStrekMultplier(int mulitplier) {
    if (GamePlayUIPanel::instance) GamePlayUIPanel::instance->ActiveStrekMultplier(mulitplier);
}

void UIManager::HideAbilityMenu() {
    // The HUD runs the sequence, so it ends with the HUD instead of outliving it.
    if (auto* hud = GamePlayUIPanel::instance.Get()) hud->StartCoroutine(hud->ClearAbilityDock());
}

bool UIManager::onActivityBtnClicked(const std::string& key) {
    engine::Log::Debug("onActivityBtnClicked...{}", key);
    return GameManager::instance->session.UseAbility(key);
}

void UIManager::OnAbilityEnd() {
    if (GamePlayUIPanel::instance) GamePlayUIPanel::instance->OnAbilityEnd();
}

void UIManager::InitGrumpelMeter() {
    // Fetched again on every call, so a link to an earlier meter is replaced, by null if there is
    // none now.
    grumpelMeter = GrumpelMeter::instance;
    if (grumpelMeter) grumpelMeter->Setup();
}

void UIManager::ResetGrumpelMeter() {
    // A meter at 49 is set up afresh, while one at 50 or more keeps its standing. Without a linked
    // meter nothing happens.
    if (grumpelMeter && grumpelMeter->percentage < 50) InitGrumpelMeter();
}

void UIManager::ClearScoreEffects() {
    for (auto& text : scoreEffectList)
        if (text) Destroy(text.Get());
    scoreEffectList.clear();
}

void UIManager::ShowGameOver() {
    // With the link dropped, ResetGrumpelMeter does nothing until InitGrumpelMeter links a meter
    // again.
    grumpelMeter.Reset();
    ClearScoreEffects();  // the director ended play (STATE_OVER)
    InstantiateUI(GameOverUIPrefab);
    if (auto* card = GameOverUIPanel::instance.Get()) {
        const PlayerLevel& record = GameManager::instance->currentPlayerLevelInfo;
        card->UpdateData(record.Scores, record.BestScore);  // a lost run stores nothing: the best stays
    }
    // Time stops even when no card could be shown, since this line does not depend on the card.
    engine::Time::SetTimeScale(0);
}

void UIManager::OnLevelComplete(const PlaySession::LevelResult& result) {
    ClearScoreEffects();
    grumpelMeter.Reset();
    // This has to come before the new screen is created, because it removes a level-complete panel
    // as well.
    DestroyAll();  // the director put the game in STATE_OVER
    InstantiateUI(LevelCompelteUIPrefab);
    auto* screen = LevelCompleteUIPanel::instance.Get();
    // Without a canvas no screen was created, and the result is then not shown.
    if (!screen) return;
    screen->PopulateUi(result.stars);
    screen->UpdateData(result.levelKey, result.score, result.score, result.bestScore);
    if (result.newBest) screen->CelebrateNewBest();
}

void UIManager::ShowAbilityAlert() {
    engine::GameObject* alert = InstantiateUI(AbilityAlerEffect);
    if (!alert) return;
    const int x = engine::Screen::width() / 6;
    // Multiplying before dividing keeps the integer result accurate: a height of 1920 gives 28800
    // / 16 = 1800. For a width of 1080, x is 180.
    const int y = engine::Screen::height() * 15 / 16;
    alert->transform().SetPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
}

// Shows a two-button prompt, under the given parent or else on the main canvas. Either button runs
// its callback, which may be empty, and then closes the prompt.
void UIManager::ShowCamerPopUp(const std::string& message, const std::string& positiveBtn,
                               std::function<void()> positiveCallback, const std::string& negativeBtn,
                               std::function<void()> negativeCallback, engine::Transform* parentTransform) {
    engine::GameObject* prompt = nullptr;
    if (parentTransform) {
        prompt = engine::Instantiate(CameraPopup, parentTransform);
        prompt->transform().SetLocalScale({1, 1, 1});
        if (auto* rect = engine::RectTransform::Of(*prompt)) rect->SetAnchoredPosition({0, 0});
    } else {
        prompt = InstantiateUI(CameraPopup);
    }
    if (!prompt) return;
    auto* popUp = prompt->GetComponent<CameraPopUp>();
    if (!popUp) return;
    if (popUp->Description) popUp->Description->SetText(message);
    const engine::Ref<engine::GameObject> self(prompt);
    auto wire = [&self](engine::Button* button, const std::string& label, std::function<void()> callback) {
        if (!button) return;
        // Listeners already on the button are dropped, so a press runs just the callback given
        // here.
        button->onClick.RemoveAllListeners();
        if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>()) text->SetText(label);
        // The reference and the callback are captured by value because the press comes after this
        // method has returned.
        button->onClick.AddListener([self, callback = std::move(callback)] {
            if (callback) callback();
            // Tested only after the callback, which may itself have removed the prompt, for
            // instance by a screen change that runs DestroyAll.
            if (self) Destroy(self.Get());
        });
    };
    wire(popUp->BtnPositive.Get(), positiveBtn, std::move(positiveCallback));
    wire(popUp->BtnNegative.Get(), negativeBtn, std::move(negativeCallback));
}

void UIManager::ShowMessage(const std::string& message) {
    engine::GameObject* box = InstantiateUI(MessagePopUp);
    // If no box could be created the message is dropped; with no canvas, InstantiateUI has logged
    // an error.
    if (auto* popUp = box ? box->GetComponent<PopUp>() : nullptr) popUp->ShowAlertText(message);
}

void UIManager::GoToCamerSettings() {
    GameManager::instance->GoToCamerSettings();
}

void UIManager::AdoptSceneCanvas() {
    // The start-up canvas survives scene loads, so it is found when the level brings none of its own.
    if (auto* canvas = engine::FindObjectOfType<engine::Canvas>()) MainCanvas = canvas;
}

}  // namespace game
