#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "BoardClient.h"
#include "BoardProcess.h"
#include "PlayedRuns.h"
#include "Store.h"
#include "engine/gui/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/LeaderboardScreen.h"
#include "platform/OnlineBoard.h"
#include "replay/BoardReporter.h"
#include "services/ReleaseSettings.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using platform::OnlineBoard;

// Players of the game on computers of their own (a data folder each), with board_url set.
class BoardClients : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("board-clients-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        port = board_testing::FreePort();
        url = "http://127.0.0.1:" + std::to_string(port);
    }
    void TearDown() override {
        game::ReleaseSettings::boardUrlFromCommandLine.clear();
        server.Kill();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    bool StartBoard() {
        return server.Start("sqlite:" + (dir / "board.db").string(), dir / "board.key",
                            {"--verifiers", "2", "--work-dir", (dir / "work").string()}, port);
    }

    // The game starts as its program does with board_url set: the reporter before the start-up scene.
    std::unique_ptr<replay::BoardReporter> StartGame(testing_support::Harness& harness,
                                                     const std::string& name,
                                                     const fs::path& deviceFile = {}) {
        engine::PlayerPrefs::SetInt("AvatarSelected", 1);
        engine::PlayerPrefs::Save();
        if (!deviceFile.empty()) fs::copy_file(deviceFile, harness.dataDir() / OnlineBoard::kDeviceFile);
        game::ReleaseSettings::boardUrlFromCommandLine = url;
        auto reporter = replay::BoardReporter::StartIfConfigured(name);
        EXPECT_TRUE(reporter && OnlineBoard::Current());
        if (OnlineBoard::Current()) OnlineBoard::Current()->SetRetrySeconds(0.1);
        return reporter;
    }

    // Frames run (game time and real time both pass) until `done`, for up to `seconds` of real time.
    static bool Until(testing_support::Harness& harness, const std::function<bool()>& done,
                      double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            harness.Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // From the level's result card: home, then Scores; what the screen says once the online board answered
    // (or did not), and the names it lists.
    std::pair<std::string, std::vector<std::string>> OpenBoard(testing_support::Harness& harness) {
        EXPECT_TRUE(harness.PressButton("Home"));
        harness.Step(5);
        EXPECT_TRUE(harness.PressButton("Leaderboard"));
        Until(harness, [] {
            auto* screen = platform::LeaderboardScreen::instance.Get();
            return screen && screen->whereNote && screen->whereNote->text().rfind("Looking", 0) != 0;
        });
        std::pair<std::string, std::vector<std::string>> seen;
        auto* screen = platform::LeaderboardScreen::instance.Get();
        if (!screen) return seen;
        seen.first = screen->whereNote->text();
        for (const auto& row : screen->rows)
            if (row.line && row.line->activeSelf()) seen.second.push_back(row.name->text());
        return seen;
    }

    bool Verified(std::size_t runs) {
        for (int i = 0; i < 400; ++i) {
            board::Store store("sqlite:" + (dir / "board.db").string(), 1);
            const auto all = store.AllRuns();
            if (all.size() == runs &&
                std::all_of(all.begin(), all.end(), [](const auto& r) { return r.second == "verified"; }))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    fs::path dir;
    int port = 0;
    std::string url;
    board_testing::BoardProcess server;
};

// Two players each play level 1 and report in the background; each sees both on the board's screen.
TEST_F(BoardClients, TwoPlayersReportAndSeeEachOther) {
    ASSERT_TRUE(StartBoard());
    fs::path annDevice;
    {
        testing_support::Harness harness;
        auto reporter = StartGame(harness, "Ann");
        board_testing::PlayLevelOne(harness, 0);
        ASSERT_TRUE(Until(harness, [] { return OnlineBoard::Current()->waiting() == 0; }))
            << "Ann's run is sent";
        annDevice = dir / "ann-device.json";
        fs::copy_file(harness.dataDir() / OnlineBoard::kDeviceFile, annDevice);
        ASSERT_TRUE(Verified(1));
    }
    {
        testing_support::Harness harness;
        auto reporter = StartGame(harness, "Bob");
        board_testing::PlayLevelOne(harness, 1);
        ASSERT_TRUE(Until(harness, [] { return OnlineBoard::Current()->waiting() == 0; }))
            << "Bob's run is sent";
        ASSERT_TRUE(Verified(2));
        const auto [where, names] = OpenBoard(harness);
        EXPECT_EQ(where, "Online board");
        EXPECT_EQ(names.size(), 2u);
        EXPECT_NE(std::find(names.begin(), names.end(), "Ann"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "Bob"), names.end());
    }
    {
        // Ann again, on her computer: she sees Bob beside her.
        testing_support::Harness harness;
        auto reporter = StartGame(harness, "Ann", annDevice);
        board_testing::PlayLevelOne(harness, 2);  // a loss: verified, and ranked nowhere
        ASSERT_TRUE(Until(harness, [] { return OnlineBoard::Current()->waiting() == 0; }));
        ASSERT_TRUE(Verified(3));
        const auto [where, names] = OpenBoard(harness);
        EXPECT_EQ(where, "Online board");
        EXPECT_EQ(names.size(), 2u);
        EXPECT_NE(std::find(names.begin(), names.end(), "Bob"), names.end());
    }
}

// A player whose board is away keeps the run in the outbox and sees the local board marked offline; once the
// board is back the run is delivered, once.
TEST_F(BoardClients, AnOfflineRunWaitsInTheOutboxAndIsDeliveredOnce) {
    testing_support::Harness harness;
    auto reporter = StartGame(harness, "Kim");
    board_testing::PlayLevelOne(harness, 0);
    Until(
        harness, [] { return false; }, 1.0);
    ASSERT_EQ(OnlineBoard::Current()->waiting(), 1u) << "kept while the board is away";
    EXPECT_TRUE(fs::exists(harness.dataDir() / OnlineBoard::kOutbox));
    const auto [where, names] = OpenBoard(harness);
    EXPECT_EQ(where, "Offline: this computer's board");
    EXPECT_FALSE(names.empty()) << "the local board shows the player's won level";

    ASSERT_TRUE(StartBoard());
    ASSERT_TRUE(Until(harness, [] { return OnlineBoard::Current()->waiting() == 0; })) << "delivered";
    Until(
        harness, [] { return false; }, 1.0);  // more tries would send it again, were it still there
    ASSERT_TRUE(Verified(1)) << "delivered exactly once";
}

}  // namespace
