/*
 * Wins levels and checks what reaches the leaderboard service and what the player sees of it. With
 * a recording service the tests read the reports back and choose how they are answered: stored,
 * refused or not at all. The last test uses the desktop board, with its real store and its screen.
 * Each win goes through the game's own scoring, and its result screen has to be left by a button
 * before another level can be played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "core/Global.h"
#include "engine/gui/Text.h"
#include "platform/DesktopLeaderboard.h"
#include "platform/LeaderboardScreen.h"
#include "platform/LeaderboardService.h"
#include "services/ReleaseSettings.h"
#include "support/PlayFixture.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/MainMenuUIPanel.h"

namespace {

using game::GameState;
using platform::RecordingLeaderboard;

class Leaderboard : public testing_support::PlayFixture {
  protected:
    /// Wins the level being played with `points` (the target is set to them).
    void Win(int points) {
        manager().currentLevelInfo.TargetScore = points;
        game::GameData::FoodItem food;
        food.Key = "Apple";
        food.Points = points;
        manager().AteFoodItem(&food);
        ASSERT_TRUE(game::LevelCompleteUIPanel::instance);
    }
    // Only works after Win, whose result screen holds the Restart button.
    void Replay() {
        ASSERT_TRUE(harness.PressButton("Restart"));
        ASSERT_TRUE(harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 30));
    }
};

TEST_F(Leaderboard, EveryWinReportsTheRunningTotalToTheBoardOfTheSettings) {
    auto service = std::make_shared<RecordingLeaderboard>();
    platform::LeaderboardService::Use(service);
    Play(1, false);
    Win(30);
    Replay();
    Win(20);
    // Fatal on a wrong count, because the lines below index both reports.
    ASSERT_EQ(service->reports().size(), 2u);
    EXPECT_EQ(service->reports()[0].score, 30);
    // 30 from the first win and 20 from the replay make 50.
    EXPECT_EQ(service->reports()[1].score, 50) << "a replay adds its score to the total";
    EXPECT_EQ(service->reports()[1].boardId, game::ReleaseSettings::Load().leaderboardId);
    // Each win needs a key of its own, even on the same level and board.
    EXPECT_NE(service->reports()[0].reportKey, service->reports()[1].reportKey);
    EXPECT_EQ(service->userLoads(), 2) << "profiles are asked for before each report";
    harness.Step();
    EXPECT_TRUE(harness.Logged("users  0"));
    EXPECT_TRUE(harness.Logged("Submitted Score"));
}

struct AnswerCase {
    const char* name;
    RecordingLeaderboard::Answers answers;
    const char* line;  // the line the report's answer writes; none without an answer
    // Lets GoogleTest print the case by its name instead of dumping its bytes.
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class LeaderboardAnswers : public Leaderboard, public ::testing::WithParamInterface<AnswerCase> {};

// The win must pay its coins and lead on to the next level whether the service stores the score,
// refuses it or stays silent.
TEST_P(LeaderboardAnswers, OnlyTheLogHearsTheAnswerAndTheGameGoesOn) {
    platform::LeaderboardService::Use(std::make_shared<RecordingLeaderboard>(GetParam().answers));
    Play(1, false);
    const int coins = game::Global::GetPlayerBooster(game::Global::Coins);
    Win(40);
    harness.Step(30);
    // A null line becomes an empty string, since a std::string must not be built from null.
    const std::string expected = GetParam().line ? GetParam().line : "";
    // Both lines are checked in each case, so the wrong one must be absent too: "Stored" expects
    // the first and not the second, "Silent" expects neither.
    for (const char* line : {"Submitted Score", "Submit Score Failed"})
        EXPECT_EQ(harness.Logged(line), expected == line) << line;
    // A refused report still has its profiles answered; only the silent service leaves this line
    // out.
    EXPECT_EQ(harness.Logged("users  "), !expected.empty()) << "the profiles' answer";
    EXPECT_EQ(game::Global::GetPlayerBooster(game::Global::Coins), coins + 40);
    ASSERT_TRUE(harness.PressButton("Next"));
    EXPECT_TRUE(harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 30));
}

INSTANTIATE_TEST_SUITE_P(
    , LeaderboardAnswers,
    ::testing::Values(AnswerCase{"Stored", RecordingLeaderboard::Answers::Stored, "Submitted Score"},
                      AnswerCase{"Refused", RecordingLeaderboard::Answers::Failed, "Submit Score Failed"},
                      AnswerCase{"Silent", RecordingLeaderboard::Answers::Never, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Leaderboard, TheDesktopBoardStoresTheWinAndShowsItAmongTheOthers) {
    Play(1, false);
    // The cast to a reference throws if another service is in use, so the test cannot go on with
    // the wrong board.
    auto& desktop = dynamic_cast<platform::DesktopLeaderboard&>(platform::LeaderboardService::Current());
    const std::string board = game::ReleaseSettings::Load().leaderboardId;
    // The two others are stored on either side of the coming 60, so the player has to land between
    // them, at rank 2.
    ASSERT_TRUE(desktop.store().Add(board, "ann", 900, "", 1));
    ASSERT_TRUE(desktop.store().Add(board, "bob", 10, "", 1));
    Win(60);
    harness.Step();
    EXPECT_TRUE(harness.Logged("Submitted Score")) << "answered once it is stored";
    ASSERT_TRUE(harness.PressButton("Home"));
    ASSERT_TRUE(harness.StepUntil([] { return bool(game::MainMenuUIPanel::instance); }, 30));

    ASSERT_TRUE(harness.PressButton("Leaderboard"));
    auto& screen = *platform::LeaderboardScreen::instance;
    // Joins what a row shows into one string, with "(you)" when its highlight is on. It reads
    // through `screen`, so it may only be called while the screen is open.
    auto row = [&](int i) {
        const auto& r = screen.rows[static_cast<std::size_t>(i)];
        return r.rank->text() + " " + r.name->text() + " " + r.score->text() +
               (r.highlight->activeSelf() ? " (you)" : "");
    };
    EXPECT_EQ(row(0), "1 ann 900");
    EXPECT_EQ(row(1), "2 " + desktop.player() + " 60 (you)");
    EXPECT_EQ(row(2), "3 bob 10");
    // Three scores are stored, so the fourth row stays hidden.
    EXPECT_FALSE(screen.rows[3].line->activeSelf());
    EXPECT_EQ(screen.ownBest->text(), "Your best: 60  (rank 2)");
    // The chart follows the player's own reports: three scores are on the board, but only one bar
    // shows.
    EXPECT_TRUE(screen.chartBars[0]->gameObject().activeSelf());
    EXPECT_FALSE(screen.chartBars[1]->gameObject().activeSelf()) << "one report, one bar";

    harness.PressKey(engine::KeyCode::Escape);
    harness.Step();
    EXPECT_FALSE(platform::LeaderboardScreen::instance) << "Escape closes it";
    // Opened a second time to try the other way out, the Back button. Either way the main menu is
    // there afterwards.
    ASSERT_TRUE(harness.PressButton("Leaderboard"));
    ASSERT_TRUE(harness.PressButton("Back"));
    harness.Step();
    EXPECT_FALSE(platform::LeaderboardScreen::instance);
    EXPECT_TRUE(game::MainMenuUIPanel::instance);
}

}  // namespace
