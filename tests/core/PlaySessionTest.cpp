/*
 * Writes down the events a play session raises as lines of text and compares the whole list, so a
 * missing, repeated or misplaced event fails the test. Play starts a level, Record subscribes to
 * the session, and the tests then feed the character or force a loss through the manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Global.h"
#include "core/PlaySession.h"
#include "engine/prefs/FileIO.h"
#include "support/PlayFixture.h"
#include "ui/LevelCompleteUIPanel.h"

namespace {

using game::Global;
using game::PlaySession;

// The session's events as a level raises them, one line each.
class SessionEvents : public testing_support::PlayFixture {
  protected:
    PlaySession& session() { return manager().session; }
    game::UIManager& ui() { return *game::UIManager::instance; }

    // Called after Play, so events from starting the level are not in the list. The handlers
    // capture the fixture and append to `events`, which must outlive them.
    void Record() {
        auto& s = session();
        s.scoreChanged.Add([this](int points, int total) {
            events.push_back("score +" + std::to_string(points) + " = " + std::to_string(total));
        });
        s.streakStep.Add([this](int step, int multiplier, bool byHits) {
            events.push_back("step " + std::to_string(step) + " x" + std::to_string(multiplier) +
                             (byHits ? " by hits" : " granted"));
        });
        s.streakEnded.Add([this] { events.push_back("streak ended"); });
        s.abilityStarted.Add(
            [this](const game::GameData::Ability& a) { events.push_back("ability " + a.Key); });
        s.abilityEnded.Add([this] { events.push_back("ability ended"); });
        s.levelWon.Add([this](const PlaySession::LevelResult& r) {
            // Heard after the save: the file on disk already holds what the win changed.
            const std::string file = engine::ReadFile(Global::PlayerDataFilePath()).value_or("");
            // Matches the compact form in which player data is written, with no space after the
            // colon. A file that cannot be read counts as empty and so as not on disk.
            const bool onDisk =
                file.find("\"RunningTotal\":" + std::to_string(r.runningTotal)) != std::string::npos;
            events.push_back("won " + std::to_string(r.score) + " best " + std::to_string(r.bestScore) +
                             (r.newBest ? " new" : "") + " stars " + std::to_string(r.stars) +
                             (r.saved ? " saved" : " unsaved") + (onDisk ? " on disk" : "") + " total " +
                             std::to_string(r.runningTotal));
        });
        s.levelLost.Add([this] { events.push_back("lost"); });
    }

    // Each food is worth 10 points before the multiplier, which the session applies itself.
    void Eat(int n) {
        game::GameData::FoodItem food;
        food.Points = 10;
        for (int i = 0; i < n; ++i) manager().AteFoodItem(&food);
    }

    std::vector<std::string> events;
};

TEST_F(SessionEvents, AWonLevelRaisesItsEventsInOrderAndTheWinAfterTheSave) {
    Play(1, false);
    // Set after Play, so the test does not depend on the packed steps. The reported multiplier is
    // one more than the step's: Multiplier 1 gives x2, and 2 gives x3.
    manager().gameData.streak = {{3, 1}, {6, 2}, {10, 3}};
    // Chosen to lie between the last two totals, 60 and 90, so the win falls on the final bite.
    manager().currentLevelInfo.TargetScore = 70;
    ui().grumpelMeter->remainingTime = ui().grumpelMeter->totalTime;
    Record();
    Eat(3);
    manager().MissedFoodItem(nullptr);
    manager().ActivateAbility(Global::StreakMultiplier);
    manager().ActivateAbility(Global::StreakMultiplier);  // again at the third step: no second boost
    Eat(2);
    // Three bites give 30, and the third reaches step 1 after it has been scored. The miss ends
    // that streak, and the ability then grants step 2, making each bite worth 30. Activating it
    // again raises the ability event but no further step. At 90 the ability and the streak end
    // before the win is announced.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "score +10 = 10", "score +10 = 20", "score +10 = 30", "step 1 x2 by hits",
                          "streak ended", "step 2 x3 granted", "ability StreakMultiplier",
                          "ability StreakMultiplier", "score +30 = 60", "score +30 = 90", "ability ended",
                          "streak ended", "won 90 best 90 new stars 3 saved on disk total 90"}));
    EXPECT_TRUE(game::LevelCompleteUIPanel::instance);
    events.clear();
    // The streak has ended, so the bite is worth a plain 10. The total is above the target again,
    // yet no second win follows.
    Eat(1);
    EXPECT_EQ(events, (std::vector<std::string>{"score +10 = 100"})) << "a level is won once";
}

TEST_F(SessionEvents, ALostLevelRaisesTheLossOnceAndEndsTheAbilityWithIt) {
    Play(1);
    Record();
    manager().ActivateAbility("FreezMove");
    manager().ValidateGrumpelLevel(-1);
    // Repeated to show that a level already lost raises nothing more. The ability ends before the
    // loss is reported, so a listener to the loss finds no ability running.
    manager().ValidateGrumpelLevel(-1);
    EXPECT_EQ(events, (std::vector<std::string>{"ability FreezMove", "ability ended", "lost"}));
    EXPECT_EQ(manager().gameState, game::GameState::STATE_OVER);
}

}  // namespace
