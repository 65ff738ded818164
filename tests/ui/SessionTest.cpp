/*
 * Plays whole visits through the buttons a player would press: a win followed by the next level, a
 * first visit without a camera, and a round through the leaderboard and the shop. Each test boots
 * to the main menu with a stored avatar setting, then alternates presses with steps and checks the
 * state before going on. Amounts such as coins and points are read from storage and compared with
 * the texts on screen, so the tests do not depend on a fixed starting balance.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Global.h"
#include "engine/gui/Text.h"
#include "platform/LeaderboardScreen.h"
#include "support/PlayFixture.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/PauseUIPanel.h"

namespace {

using game::GameState;
using game::Global;

class Session : public testing_support::PlayFixture {
  protected:
    // `avatarSelected` 0 plays a first visit, before any face was chosen.
    bool BootToMainMenu(int avatarSelected) {
        engine::PlayerPrefs::SetInt("AvatarSelected", avatarSelected);
        harness.LoadScene(content::kStartupScene);
        // Waits for the menu itself instead of a fixed time and gives up at the limit. The result
        // is returned, so that the calling test can assert it and stop there.
        if (!harness.StepUntil([] { return static_cast<bool>(game::MainMenuUIPanel::instance); }, 200))
            return false;
        harness.Step();
        return true;
    }
};

// A player's whole visit, by the buttons alone: menu, level 1 won by throws, level 2, then home.
TEST_F(Session, APlayerWinsLevelOneGoesOnToLevelTwoAndComesHomeRicher) {
    ASSERT_TRUE(BootToMainMenu(1));
    // Taken as the starting point for the last check, whatever the balance is.
    const int coins = Global::GetPlayerBooster(Global::Coins);
    EXPECT_EQ(game::MainMenuUIPanel::instance->coinText->text(), std::to_string(coins));

    ASSERT_TRUE(harness.PressButton("Play"));
    harness.Step();
    ASSERT_EQ(manager().gameState, GameState::LEVEL_SELECTION);
    ASSERT_TRUE(harness.PressButton("Level01"));
    ASSERT_TRUE(harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 10));
    EXPECT_EQ(manager().LevelKey, 1);

    // A short level: the character stands still in the middle and every throw is aimed at it.
    manager().currentLevelInfo.TargetScore = 40;
    SetMovements("4");
    StandAt(4);
    // Ends as soon as the level leaves gameplay; 20 throws are the upper bound, so a level that
    // cannot be won fails at the next check instead of looping on. Each throw settles before the
    // next one is made.
    for (int i = 0; i < 20 && manager().gameState == GameState::STATE_GAMEPLAY; ++i) {
        ThrowAt(3);
        ASSERT_TRUE(Settle());
    }
    ASSERT_TRUE(game::LevelCompleteUIPanel::instance) << "the level is won";
    // The last throw may carry the score past 40, so the stored score, not the target, is used for
    // the card's text and for the coins later.
    const int scored = Global::GetPlayerLevel(1)->Scores;
    EXPECT_GE(scored, 40);
    EXPECT_EQ(game::LevelCompleteUIPanel::instance->pointsAchieved->text(), std::to_string(scored) + " Pts");

    ASSERT_TRUE(harness.PressButton("Next"));
    ASSERT_TRUE(harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 10));
    EXPECT_EQ(manager().LevelKey, 2);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    ASSERT_TRUE(harness.PressButton("Pause"));
    harness.Step();
    // Confirms that level 2 really was paused, as the time scale of 1 after going home proves
    // little unless the game had been stopped.
    ASSERT_EQ(manager().gameState, GameState::STATE_PAUSED);
    ASSERT_TRUE(harness.PressButton("Home"));
    harness.Step();
    EXPECT_EQ(manager().gameState, GameState::MAIN_MENU);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    ASSERT_TRUE(game::MainMenuUIPanel::instance);
    EXPECT_FALSE(game::PauseUIPanel::instance);
    // One coin is paid per point: a balance of 100 and a score of 40 would show 140. Level 2 is
    // left without a throw and must add nothing.
    EXPECT_EQ(game::MainMenuUIPanel::instance->coinText->text(), std::to_string(coins + scored))
        << "level 1's score was paid in coins";
}

// A first-time player on a machine without a camera: the capture screen says as it opens that there is no
// camera, and its Back leads to the level selection, where a level starts with the packed faces.
TEST_F(Session, AFirstTimePlayerWithoutACameraCanGoBackFromTheCaptureScreenAndPlay) {
    ASSERT_TRUE(BootToMainMenu(0));
    ASSERT_TRUE(harness.PressButton("Play"));
    // With no avatar chosen, Play leads to the capture screen, not to the level selection as in
    // the test above.
    ASSERT_TRUE(harness.StepUntil([&] { return manager().gameState == GameState::CAPTURE; }, 60));
    harness.Step();
    auto* line = engine::GameObject::Find("CameraStatus");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<engine::Text>()->text(),
              "There is no camera here. Pick a picture, or play with the default face.");
    ASSERT_TRUE(harness.PressButton("Back"));
    harness.Step();
    EXPECT_EQ(manager().gameState, GameState::LEVEL_SELECTION);
    // The capture screen must be gone and not merely covered, since the next press is again found
    // by name.
    EXPECT_EQ(engine::GameObject::Find("AvatarCapture"), nullptr);
    ASSERT_TRUE(harness.PressButton("Level01"));
    EXPECT_TRUE(harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 10));
}

TEST_F(Session, TheBoardAndTheShopAnswerFromTheMainMenu) {
    ASSERT_TRUE(BootToMainMenu(1));
    ASSERT_TRUE(harness.PressButton("Leaderboard"));
    // Read without a step in between: the board has to be up as soon as the press returns, with
    // the menu still beneath it.
    EXPECT_TRUE(platform::LeaderboardScreen::instance);
    EXPECT_TRUE(game::MainMenuUIPanel::instance) << "the board's screen is the service's own";
    ASSERT_TRUE(harness.PressButton("Back"));
    harness.Step();

    ASSERT_TRUE(harness.PressButton("Shop"));
    harness.Step();
    // Unlike the board, the shop takes the place of the menu, so its Back has to bring the menu up
    // again.
    EXPECT_FALSE(game::MainMenuUIPanel::instance);
    ASSERT_TRUE(harness.PressButton("Back"));
    harness.Step();
    EXPECT_EQ(manager().gameState, GameState::MAIN_MENU);
    EXPECT_TRUE(game::MainMenuUIPanel::instance);
}

}  // namespace
