#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/GrumpelMeter.h"
#include "core/PlaySession.h"
#include "engine/gui/Canvas.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"

namespace game {

/// The screen controller: every screen is a panel made from a template under the main canvas; changing
/// screens removes every panel first. Keeps the game state and the time scale in step with the screen.
class UIManager : public engine::Component {
  public:
    static inline engine::Ref<UIManager> instance;

    engine::Ref<engine::Canvas> MainCanvas;  // scene-set
    engine::Template MainMenuUIPrefab;
    engine::Template PauseUIPrefab;
    engine::Template GamePlayUIPrefab;
    engine::Template ScoreEffectText;
    engine::Template AbilityAlerEffect;
    engine::Template GameOverUIPrefab;
    engine::Template SettinUIPrefab;
    engine::Template CameraPopup;
    engine::Template LevelCompelteUIPrefab;
    engine::Template LevelSelectionUIPrefab;
    engine::Template ShopUIPrefab;
    engine::Template MessagePopUp;  // scene-set: a message box with an OK button
    /// The current level's meter; none between levels.
    engine::Ref<GrumpelMeter> grumpelMeter;
    std::vector<engine::Ref<engine::GameObject>> scoreEffectList;
    GameState stateBeforePause = GameState::LOGIN;

    /// Makes `prefab` a new child of the main canvas.
    engine::GameObject* InstantiateUI(const engine::Template& prefab);
    /// Removes every panel (not score texts, alerts or prompts).
    void DestroyAll();
    void OnMainMenu();
    void onPlayBtnClicked();
    void OnLevelSelection();
    void OnLevelSelected(int levelId);
    void ShowGamePlayUI();
    void OnRestart();
    void OnNext();

    void OnPauseButtonClick();
    void OnResumeButtonClick();
    void OnPauseExitButtonClick();
    void OnSettingExitButtonClick();

    /// A floating "+points" text that flies to the score and shows `total` there as it arrives (none once the
    /// level is over).
    void ShowScoreUp(int points, int total);
    /// The HUD's score shows `total`.
    void UpdateScorePoints(int total);
    void ActiveStrekMultplier(int mulitplier);
    void HideAbilityMenu();
    /// The dock's choice of `key`, for the session to use (see PlaySession::UseAbility).
    bool onActivityBtnClicked(const std::string& key);
    void OnAbilityEnd();
    void InitGrumpelMeter();
    void ResetGrumpelMeter();

    /// Game over: the game-over panel over the HUD, time stopped.
    void ShowGameOver();
    /// The level-complete screen alone, with the won level's stars, points and best.
    void OnLevelComplete(const PlaySession::LevelResult& result);

    /// The ability alert near the top left of the screen.
    void ShowAbilityAlert();
    /// A two-button prompt (under `parentTransform` when given) that goes away when either is pressed.
    void ShowCamerPopUp(const std::string& message, const std::string& positiveBtn,
                        std::function<void()> positiveCallback, const std::string& negativeBtn,
                        std::function<void()> negativeCallback, engine::Transform* parentTransform = nullptr);
    void GoToCamerSettings();
    /// A message box over the screen, closed by its OK button.
    void ShowMessage(const std::string& message);

    /// After a level's scene has loaded: panels go under the canvas of the open scenes.
    void AdoptSceneCanvas();

  protected:
    void Awake() override;

  private:
    void ClearScoreEffects();
};

}  // namespace game
