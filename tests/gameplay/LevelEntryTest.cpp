/*
 * Plays a level, makes one flick, leaves or pauses the level, comes back by the game's own buttons
 * and checks that the old flick causes no further throw. The flick tests share one order: Play
 * loads the level, FlickOnce leaves a count of one throw, the menus lead out and back in, and
 * ExpectNoThrowAfterEntry watches the first second. That last check needs a count that began anew,
 * which a resumed level does not have, so the resume test counts for itself. One test follows the
 * meter instead of a flick.
 */
#include <gtest/gtest.h>

#include "core/Global.h"
#include "core/GrumpelMeter.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UISystem.h"
#include "engine/object/GameObject.h"
#include "support/PlayFixture.h"
#include "ui/GameOverUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/LevelUIItem.h"

namespace {

using engine::Vec2;
using game::GameState;

// Every way back into a level, pressed as a player presses it after a flick: the old flick must not throw
// again by itself once the level is on screen.
class LevelEntry : public testing_support::PlayFixture {
  protected:
    GameState state() { return manager().gameState; }

    // Needs a throw count of 0, so it can run once per entry into a level. A failed ASSERT in a
    // helper like this ends the helper only, not the test that called it.
    void FlickOnce() {
        ThrowAt(5);
        ASSERT_EQ(tally().throws, 1);
        ASSERT_TRUE(Settle());
    }

    void TapLevel(int level) {
        ASSERT_TRUE(
            harness.StepUntil([] { return static_cast<bool>(game::LevelSelectionUIPanel::instance); }, 10));
        // The corners read below depend on the panel being laid out, hence one more frame and an
        // explicit layout pass.
        harness.Step();
        engine::UISystem::Get().UpdateLayout();
        for (auto* item : engine::FindObjectsOfType<game::LevelUIItem>()) {
            if (item->mlevelInfo.LevelID != level) continue;
            const auto c = engine::RectTransform::Of(item->gameObject())->GetWorldCorners();
            // Corners 0 and 2 are diagonally opposite, so their mean is the middle of the button.
            harness.Tap((Vec2(c[0]) + Vec2(c[2])) * 0.5f);
            return;
        }
        FAIL() << "no button of level " << level;
    }

    // Runs a second of play from the moment the level is back; nothing may be thrown in it.
    void ExpectNoThrowAfterEntry() {
        ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::STATE_GAMEPLAY; }, 600));
        // FlickOnce had left this at 1, so 0 also shows that the entry started a new count.
        EXPECT_EQ(tally().throws, 0) << "a throw at the level's start";
        harness.Step(60);
        EXPECT_EQ(tally().throws, 0) << "a throw nobody made";
        // The food still waits and the lock is open, so the player could throw right now.
        EXPECT_TRUE(thrower().CurrentFoodItem);
        EXPECT_FALSE(thrower().DelayThrow);
    }
};

TEST_F(LevelEntry, HomeFromPauseThenPlayThenTheLevel) {
    Play(1);
    FlickOnce();
    harness.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(harness.PressButton("Home"));
    ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::MAIN_MENU; }, 10));
    ASSERT_TRUE(harness.PressButton("Play"));
    TapLevel(1);
    ExpectNoThrowAfterEntry();
}

TEST_F(LevelEntry, HomeFromGameOverThenPlayThenTheLevel) {
    Play(1);
    FlickOnce();
    manager().EndGame();
    harness.Step();
    ASSERT_TRUE(game::GameOverUIPanel::instance);
    ASSERT_TRUE(harness.PressButton("Home"));
    ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::MAIN_MENU; }, 10));
    ASSERT_TRUE(harness.PressButton("Play"));
    TapLevel(1);
    ExpectNoThrowAfterEntry();
}

TEST_F(LevelEntry, BackFromTheLevelSelectionThenTheLevel) {
    Play(1);
    FlickOnce();
    harness.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(harness.PressButton("Home"));
    ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::MAIN_MENU; }, 10));
    ASSERT_TRUE(harness.PressButton("Play"));
    // Waits for the panel so that Escape acts on the level selection and leads back to the menu.
    ASSERT_TRUE(
        harness.StepUntil([] { return static_cast<bool>(game::LevelSelectionUIPanel::instance); }, 10));
    harness.PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::MAIN_MENU; }, 10));
    ASSERT_TRUE(harness.PressButton("Play"));
    TapLevel(1);
    ExpectNoThrowAfterEntry();
}

TEST_F(LevelEntry, RestartFromPauseAndFromGameOver) {
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over ? "game over" : "pause");
        // The second pass loads nothing: it goes on in the level that the first pass restarted,
        // whose count is back at 0 as FlickOnce needs.
        if (!over) Play(2);
        FlickOnce();
        if (over) {
            manager().EndGame();
            harness.Step();
        } else {
            harness.PressKey(engine::KeyCode::Escape);
        }
        ASSERT_TRUE(harness.PressButton("Restart"));
        ExpectNoThrowAfterEntry();
    }
}

// A level lost to the meter, then Restart: the new level starts with its meter at half, not the lost one's.
TEST_F(LevelEntry, RestartAfterTheMeterRanOutStartsAtHalf) {
    // Not endless, so the meter can run out with nobody throwing. The wait allows 7200 frames, two
    // minutes at 60 a second.
    Play(1, /*endless=*/false);
    ASSERT_TRUE(
        harness.StepUntil([] { return static_cast<bool>(game::GameOverUIPanel::instance); }, 60 * 120));
    ASSERT_TRUE(harness.PressButton("Restart"));
    ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::STATE_GAMEPLAY; }, 600));
    harness.Step(120);
    EXPECT_EQ(state(), GameState::STATE_GAMEPLAY);
    ASSERT_TRUE(game::GrumpelMeter::instance);
    // The bound lies below half because the meter has had 120 frames to drain since the restart.
    EXPECT_GT(game::GrumpelMeter::instance->percentage, 30);
}

TEST_F(LevelEntry, NextFromTheLevelComplete) {
    Play(1);
    FlickOnce();
    // With a target of 0 the level can be completed after a single throw.
    manager().currentLevelInfo.TargetScore = 0;
    manager().DecideLevelComplete();
    harness.Step();
    ASSERT_TRUE(game::LevelCompleteUIPanel::instance);
    ASSERT_TRUE(harness.PressButton("Next"));
    // Waits for the key to change first, so that the checks below look at level 2 and not at the
    // level just finished.
    ASSERT_TRUE(harness.StepUntil([&] { return manager().LevelKey == 2; }, 10));
    ExpectNoThrowAfterEntry();
}

TEST_F(LevelEntry, ResumeFromPauseThrowsNothingEither) {
    Play(1);
    FlickOnce();
    for (const char* button : {"Resume", "Exit"}) {
        SCOPED_TRACE(button);
        harness.PressKey(engine::KeyCode::Escape);
        ASSERT_EQ(state(), GameState::STATE_PAUSED);
        ASSERT_TRUE(harness.PressButton(button));
        ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::STATE_GAMEPLAY; }, 10));
        harness.Step(60);
        // Stays at 1 instead of returning to 0, since a resume carries on with the same level and
        // count. The second pass makes no new flick either.
        EXPECT_EQ(tally().throws, 1);
    }
}

}  // namespace
