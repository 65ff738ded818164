/*
 * Checks which screen, game state and time scale follow when the game starts, pauses, ends or goes
 * back, and how prompts, alerts and small widgets come and go. Much of it calls the UI manager's
 * handlers directly, so a handler can also be tried in a state where its button would not be on
 * screen. Key presses and prompt buttons go through the harness and are mostly followed by a step
 * before the result is read. Refs are held on objects that should survive or vanish, since they
 * turn false once the object is destroyed.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "engine/gfx/Screen.h"
#include "engine/object/Template.h"
#include "support/PlayFixture.h"
#include "ui/CameraPopUp.h"
#include "ui/DestroyAlert.h"
#include "ui/GameOverUIPanel.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/PauseUIPanel.h"
#include "ui/PopUp.h"
#include "ui/PopupDescribe.h"
#include "ui/WaitingLoader.h"

namespace {

using engine::GameObject;
using engine::Ref;
using game::GameState;

// As the accessors go straight to the singletons, a test calls Boot or Play first, or loads the
// scene itself.
class ScreenFlow : public testing_support::PlayFixture {
  protected:
    game::UIManager& ui() { return *game::UIManager::instance; }
    GameState state() { return manager().gameState; }
    int clicks() { return game::SoundManager::instance->hitButtonSource->PlayCount("Click"); }

    void Boot() {
        engine::PlayerPrefs::SetInt("AvatarSelected", 1);
        harness.LoadScene(content::kStartupScene);
        ASSERT_TRUE(harness.AdvanceGameSeconds(1.05));
    }
    // Creates the widget from its template path through the UI manager and returns the new object,
    // so several copies of one template can be told apart.
    GameObject* Show(const char* path) { return ui().InstantiateUI(engine::Template::Find(path)); }
};

// The second before the main menu shows the title and the mascot, not a bare sky; the menu replaces them.
TEST_F(ScreenFlow, StartUpShowsTheTitleAndTheMascotUntilTheMainMenu) {
    // The steps of Boot are written out here because Boot runs past the second in which the title
    // is up.
    engine::PlayerPrefs::SetInt("AvatarSelected", 1);
    harness.LoadScene(content::kStartupScene);
    harness.Step();
    for (const char* name : {"Splash", "Title", "Mascot"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name << " in the first frame";
    EXPECT_FALSE(game::MainMenuUIPanel::instance);
    // One frame plus 0.9 s is still short of the second after which the menu opens, so the title
    // has to be there.
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.9));
    EXPECT_NE(GameObject::Find("Splash"), nullptr) << "still up before the menu";
    ASSERT_TRUE(harness.StepUntil([] { return static_cast<bool>(game::MainMenuUIPanel::instance); }, 20));
    // The title is looked for one frame after the menu appears, which leaves time for its removal
    // to take effect.
    harness.Step();
    EXPECT_EQ(GameObject::Find("Splash"), nullptr);
}

TEST_F(ScreenFlow, PausingOutsidePlayShowsThePanelAndChangesNothingElse) {
    Play(1);
    // Ending the game first leaves the state at STATE_OVER with time stopped. The pause may then
    // record that state, but must not replace it with the paused one.
    manager().EndGame();
    ui().OnPauseButtonClick();
    EXPECT_EQ(ui().stateBeforePause, GameState::STATE_OVER);
    EXPECT_EQ(state(), GameState::STATE_OVER);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(game::PauseUIPanel::instance);
    ui().OnPauseExitButtonClick();
    EXPECT_TRUE(game::PauseUIPanel::instance) << "exit outside play leaves the panel";
}

TEST_F(ScreenFlow, RestartAndNextWaitUntilTheLevelIsOver) {
    Play(1);
    // Held on the object itself, because a restart would put up a new gameplay panel and the
    // instance alone would still look right.
    const Ref<GameObject> hud(&game::GamePlayUIPanel::instance->gameObject());
    ui().OnRestart();
    ui().OnNext();
    harness.Step();
    EXPECT_TRUE(hud) << "both are ignored in play";
    EXPECT_EQ(manager().LevelKey, 1);
}

TEST_F(ScreenFlow, TheResultScreensAndTheLevelSelectionGoHomeWithTheBackKey) {
    Boot();
    ui().onPlayBtnClicked();
    harness.Step();
    ASSERT_TRUE(game::LevelSelectionUIPanel::instance);
    const int before = clicks();
    harness.PressKey(engine::KeyCode::Escape);
    harness.Step();
    EXPECT_EQ(state(), GameState::MAIN_MENU);
    EXPECT_TRUE(game::MainMenuUIPanel::instance);
    EXPECT_GT(clicks(), before);

    // Each pass ends at the main menu, which is where the next level selection starts from.
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "level complete" : "game over");
        ui().OnLevelSelected(1);
        ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::STATE_GAMEPLAY; }, 10));
        if (won) {
            // With the target at 0 a level without any points counts as won.
            manager().currentLevelInfo.TargetScore = 0;
            manager().DecideLevelComplete();
            ASSERT_TRUE(game::LevelCompleteUIPanel::instance);
        } else {
            manager().EndGame();
            ASSERT_TRUE(game::GameOverUIPanel::instance);
        }
        harness.PressKey(engine::KeyCode::Escape);
        harness.Step();
        EXPECT_EQ(state(), GameState::MAIN_MENU);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(game::GameOverUIPanel::instance);
        EXPECT_FALSE(game::LevelCompleteUIPanel::instance);
    }
}

TEST_F(ScreenFlow, TheCameraPromptRunsTheChosenCallbackAndGoes) {
    Boot();
    // Counters instead of flags, so a callback that ran twice would be noticed too.
    int yes = 0, no = 0;
    ui().ShowCamerPopUp(
        "Allow the camera?", "Allow", [&] { ++yes; }, "Later", [&] { ++no; });
    auto* prompt = game::CameraPopUp::instance.Get();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->Description->text(), "Allow the camera?");
    EXPECT_EQ(prompt->BtnNegative->gameObject().GetComponentInChildren<engine::Text>()->text(), "Later");
    const Ref<GameObject> object(&prompt->gameObject());
    harness.Step();
    // The button is found by its object name, "Positive", not by the caption "Allow" that the
    // caller chose.
    ASSERT_TRUE(harness.PressButton("Positive"));
    harness.Step();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(object);
}

TEST_F(ScreenFlow, TheAbilityAlertPopsNearTheTopLeftAndFadesAway) {
    Play(1);
    ui().ShowAbilityAlert();
    auto* alert = engine::FindObjectOfType<game::DestroyAlert>();
    ASSERT_TRUE(alert);
    const engine::Vec3 at = alert->transform().position();
    // The division happens before the cast, so whole-number sizes are rounded down: a 1280 by 720
    // screen expects 213 and 675. As y grows upwards, 15/16 of the height is near the top.
    EXPECT_FLOAT_EQ(at.x, static_cast<float>(engine::Screen::width() / 6));
    EXPECT_FLOAT_EQ(at.y, static_cast<float>(engine::Screen::height() * 15 / 16));
    const Ref<GameObject> object(&alert->gameObject());
    // At 0.6 s the fade must have begun without being nearly over, hence an alpha between 0.2 and
    // 1. Another 0.4 s makes 1 s in all, by when the object is gone.
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.6));
    ASSERT_TRUE(object);
    const float alpha = alert->text->color().a;
    EXPECT_LT(alpha, 1);
    EXPECT_GT(alpha, 0.2f);
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.4));
    EXPECT_FALSE(object) << "gone 0.1 s after its half-second fade";
}

TEST_F(ScreenFlow, TheSmallWidgetsShowTheirTextsAndHideThemselves) {
    Boot();
    GameObject* first = Show("UI/WaitingLoader");
    GameObject* second = Show("UI/WaitingLoader");
    harness.Step();
    EXPECT_FALSE(first->activeSelf()) << "a loader hides itself as it first runs";
    EXPECT_EQ(game::WaitingLoader::instance.Get(), second->GetComponent<game::WaitingLoader>())
        << "the newest";
    // Shown after the step above on purpose: a loader hides itself in its first run, which would
    // undo an earlier call.
    game::WaitingLoader::instance->showLoader();
    EXPECT_TRUE(second->activeSelf());
    game::WaitingLoader::instance->hideLoader();
    EXPECT_FALSE(second->activeSelf());

    auto* popUp = Show("UI/PopUp")->GetComponent<game::PopUp>();
    popUp->ShowAlertText("Not enough coins");
    EXPECT_EQ(popUp->AlertText->text(), "Not enough coins");
    harness.Step();
    ASSERT_TRUE(harness.PressButton("Close"));
    // Closing switches the object off but does not destroy it, so the pointer can still be read
    // here.
    EXPECT_FALSE(popUp->gameObject().activeSelf());

    auto* box = Show("UI/PopupDescribe")->GetComponent<game::PopupDescribe>();
    box->ShowTitleText("Freeze");
    box->ShowAlertText("Stops the character for 10 seconds");
    EXPECT_EQ(box->TitleText->text(), "Freeze");
    EXPECT_EQ(box->AlertText->text(), "Stops the character for 10 seconds");
}

}  // namespace
