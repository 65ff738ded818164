/*
 * Checks that stored progress is read, completed, saved and reported correctly by planting files
 * in the harness's data folder and then playing through the UI and the manager. The first access
 * through Global loads the progress file; the tests then compare the records in memory, the text
 * on disk, the preferences and what the leaderboard was told. Global::Unload stands in for a
 * restart, because the next read has to go back to disk, and engine::Runtime::Shutdown for a quit.
 * Parameterised suites supply the stored files, kinds of damage, disk errors and totals near the
 * int limits.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/PlaySession.h"
#include "engine/gui/Text.h"
#include "engine/log/Log.h"
#include "engine/prefs/BoundedJson.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/LeaderboardService.h"
#include "support/PlayFixture.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/MainMenuUIPanel.h"

namespace {

namespace fs = std::filesystem;
using game::GameState;
using game::Global;
using game::PlayerLevel;

// What follows Coins in a stored Boosters object, with no braces, so each case can put its own
// coin count in front and close the object itself.
const std::string kAllBoosters =
    R"("Gems":5,"StreakMultiplier":1,"VaccumInhaler":-1,"BarometerReduction":-1,"FreezMove":-1,)"
    R"("BullsEye":-1,"FeedTheAnimal":-1)";

// One stored level record as JSON. `best` fills both Scores and BestScore, so Level(1, true, 3,
// 400) must read as PlayerLevel(1, true, 3, 400, 400). The doubled braces are fmt's escape for
// literal ones.
std::string Level(int id, bool unlocked, int stars = 0, int best = 0) {
    return fmt::format(R"({{"LevelID":{},"Unlocked":{},"Stars":{},"Scores":{},"BestScore":{}}})", id,
                       unlocked, stars, best, best);
}

/// How many levels the packed data has (tools/make-game-data.py).
constexpr int kPackedLevels = 21;

/// The packed levels: `known` first, then fresh records of the rest (the first unlocked), then `kept`.
std::vector<PlayerLevel> Designed(std::vector<PlayerLevel> known, const std::vector<PlayerLevel>& kept = {}) {
    // The next id comes from the size of `known`, so `known` must hold levels 1 to n without gaps:
    // with two known records the fresh ones run from 3 to 21.
    for (int id = static_cast<int>(known.size()) + 1; id <= kPackedLevels; ++id)
        known.emplace_back(id, id == 1, 0, 0, 0);
    // Appended only after the loop, which counts from known.size(); added earlier, these records
    // would shift the ids of the fresh ones.
    known.insert(known.end(), kept.begin(), kept.end());
    return known;
}
std::vector<PlayerLevel> Fresh() {
    return Designed({});
}

// Shared steps for the progress tests. The file helpers go to disk on every call, so a check sees
// the folder as it is at that moment, not as it was at load.
class Progress : public testing_support::PlayFixture {
  protected:
    fs::path File() const { return Global::PlayerDataFilePath(); }
    std::string FileText() const { return engine::ReadFile(File()).value_or("<none>"); }
    // Finds the damaged files that were set aside by their name prefix. Directory order is
    // unspecified, so a caller may index the result only after checking that there is exactly one.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(harness.dataDir()))
            if (entry.path().filename().string().starts_with("PlayerData.JSON.bad-"))
                kept.push_back(entry.path());
        return kept;
    }
    std::vector<int> DesignKeys() {
        std::vector<int> keys;
        for (const auto& level : manager().gameData.LevelInfos) keys.push_back(level.Key);
        return keys;
    }

    // Sets the avatar preference before the scene loads, so the startup code already finds it,
    // then lets a little over a second of game time pass; after that the tests can use the main
    // menu.
    void Boot() {
        engine::PlayerPrefs::SetInt("AvatarSelected", 1);
        harness.LoadScene(content::kStartupScene);
        ASSERT_TRUE(harness.AdvanceGameSeconds(1.05));
    }

    /// Starts `level` from level selection and wins it with three items of 10 points.
    void Win(int level) {
        game::UIManager::instance->OnLevelSelected(level);
        ASSERT_TRUE(harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 10));
        // Lowered only once play has begun, when currentLevelInfo is that of the level just
        // started. Three items of 10 then reach 30 exactly on the third.
        manager().currentLevelInfo.TargetScore = 30;
        game::GameData::FoodItem food;
        food.Points = 10;
        for (int i = 0; i < 3; ++i) manager().AteFoodItem(&food);
        ASSERT_TRUE(game::LevelCompleteUIPanel::instance);
    }
};

struct StoredCase {
    const char* name;
    std::string stored;               // the progress file the player has
    std::vector<PlayerLevel> levels;  // what it must read as, in this order
    int coins;
    // True when the file must be set aside and replaced by a new start. Those cases all expect 200
    // coins, whatever number the file held.
    bool damaged;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredProgress : public Progress, public ::testing::WithParamInterface<StoredCase> {};

// Takes one stored file through load, level selection, a win and a restart, so that a repair which
// looks right in memory but breaks play or the next save also fails.
TEST_P(StoredProgress, EveryDesignedLevelIsPlayableAndNothingIsLostOrCountedTwice) {
    const StoredCase& c = GetParam();
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before Boot reads it.
    std::ofstream(File()) << c.stored;
    Boot();

    EXPECT_EQ(Global::GetPlayerLevels(), c.levels);
    EXPECT_EQ(Global::GetPlayerBooster(Global::Coins), c.coins);
    EXPECT_EQ(Global::GetPlayerBooster("FeedTheAnimal"), -1) << "boosters the packed data adds";
    EXPECT_EQ(harness.Logged("Player data unreadable"), c.damaged);
    // Fatal on a wrong count, because the next check indexes the first kept file.
    ASSERT_EQ(Kept().size(), c.damaged ? 1u : 0u);
    if (c.damaged) {
        EXPECT_EQ(engine::ReadFile(Kept()[0]), c.stored) << "the damaged file is kept as it was";
    }
    // None of the stored texts has a Version, and value() gives 0 for an absent key, so a 1 here
    // proves that the load rewrote the file.
    EXPECT_EQ(nlohmann::json::parse(FileText()).value("Version", 0), 1) << "saved once, with its layout";
    EXPECT_EQ(engine::ReadFile(engine::BackupPath(File())), FileText()) << "the good copy is made at once";

    // A tile for every designed level, each starting on its own record.
    game::UIManager::instance->OnLevelSelection();
    harness.Step();
    std::vector<int> tiles;
    for (const PlayerLevel& level : game::LevelSelectionUIPanel::instance->playerLevels)
        tiles.push_back(level.LevelID);
    // Levels 97 and 98 of LongerListAndARemovedLevel stay in the records but must get no tile.
    EXPECT_EQ(tiles, DesignKeys());
    int last = 0;
    for (const int key : DesignKeys()) {
        ASSERT_NE(Global::GetPlayerLevel(key), nullptr) << key;
        // Copied by value, so the checks below compare with the record as it was before the level
        // started.
        const PlayerLevel stored = *Global::GetPlayerLevel(key);
        if (!stored.Unlocked) continue;
        // Ends as the last unlocked level in design order: 3 for ShorterList, 2 for
        // LongerListAndARemovedLevel and 1 for a fresh start.
        last = key;
        game::UIManager::instance->OnLevelSelected(key);
        ASSERT_TRUE(harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 10));
        EXPECT_EQ(manager().currentPlayerLevelInfo.LevelID, key);
        // A started level counts its points from 0, while the best score is carried over from the
        // record.
        EXPECT_EQ(manager().currentPlayerLevelInfo.Scores, 0) << key;
        EXPECT_EQ(manager().currentPlayerLevelInfo.BestScore, stored.BestScore) << key;
        game::UIManager::instance->OnLevelSelection();
    }

    // Winning the furthest level counts its 30 points once, and touches no other record.
    std::vector<PlayerLevel> expected = Global::GetPlayerLevels();
    Win(last);
    for (PlayerLevel& level : expected) {
        if (level.LevelID == last) {
            // Stars depend on the meter at the moment of winning, so no fixed number is expected:
            // they may not fall, and the value found is then taken into the expected record.
            EXPECT_GE(Global::GetPlayerLevel(last)->Stars, level.Stars);
            level = PlayerLevel(last, true, Global::GetPlayerLevel(last)->Stars, std::max(level.Scores, 30),
                                std::max(level.BestScore, 30));
        }
        // The win also unlocks the level after it. In ShorterList level 3 is won, so level 4
        // opens; the kept records 97 and 98 are out of reach of this rule.
        if (level.LevelID == last + 1) level.Unlocked = true;
    }
    EXPECT_EQ(Global::GetPlayerLevels(), expected);
    EXPECT_EQ(Global::GetPlayerBooster(Global::Coins), c.coins + 30);
    // Just the 30 points of this win: the scores already in the stored records, such as 400 and
    // 690, do not enter the running total.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Score"), 30);

    // A restart reads the same, and has nothing to write.
    const std::string saved = FileText();
    Global::Unload();
    EXPECT_EQ(Global::GetPlayerLevels(), expected);
    EXPECT_EQ(FileText(), saved);
}

// A completed first level. Usable files must keep it; in NoBoosters it must give way to a fresh
// record, which shows that a damaged file is replaced whole.
const std::string kWonFirst = Level(1, true, 3, 400);

// The first three files are usable and get completed; the other five are set aside. The line
// between them shows in two cases: a single absent booster is filled in (MissingBoosters), but an
// absent Boosters object makes the file unreadable (NoBoosters). In the longer list, 98 is stored
// before level 2 and 97 after level 6, yet both come out behind the designed levels in their
// stored order.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredProgress,
    ::testing::Values(
        // A save of an older version whose list ends at level 2: the update's levels come in, level 3
        // unlocked because level 2 is completed.
        StoredCase{"ShorterList",
                   R"({"Boosters":{"Coins":1000,)" + kAllBoosters + R"(},"PlayerLevels":[)" + kWonFirst +
                       "," + Level(2, true, 2, 690) + "]}",
                   Designed({{1, true, 3, 400, 400}, {2, true, 2, 690, 690}, {3, true, 0, 0, 0}}), 1000,
                   false},
        // Records of levels this version does not have are the player's: kept, after the designed ones.
        StoredCase{"LongerListAndARemovedLevel",
                   R"({"Boosters":{"Coins":10,)" + kAllBoosters + R"(},"PlayerLevels":[)" + kWonFirst + "," +
                       Level(98, true, 1, 70) + "," + Level(2, true) + "," + Level(3, false) + "," +
                       Level(4, false) + "," + Level(5, false) + "," + Level(6, false) + "," +
                       Level(97, false, 2, 55) + "]}",
                   Designed({{1, true, 3, 400, 400}, {2, true, 0, 0, 0}},
                            {{98, true, 1, 70, 70}, {97, false, 2, 55, 55}}),
                   10, false},
        StoredCase{"MissingBoosters", R"({"Boosters":{"Coins":300},"PlayerLevels":[)" + Level(1, true) + "]}",
                   Fresh(), 300, false},
        StoredCase{"EmptyObject", "{}", Fresh(), 200, true},
        StoredCase{"NoLevels", R"({"Boosters":{"Coins":300},"PlayerLevels":[]})", Fresh(), 200, true},
        StoredCase{"NoBoosters", R"({"PlayerLevels":[)" + kWonFirst + "]}", Fresh(), 200, true},
        StoredCase{"WrongTypes",
                   R"({"Boosters":{"Coins":5},"PlayerLevels":[{"LevelID":1,"Unlocked":"yes"}]})", Fresh(),
                   200, true},
        StoredCase{"LevelWithoutNumber", R"({"Boosters":{"Coins":5},"PlayerLevels":[{"Unlocked":true}]})",
                   Fresh(), 200, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
    const char* name;
    // Called with a path at which nothing exists any more, so it is free to create a file, link,
    // pipe or folder there.
    std::function<void(const fs::path& file)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedProgress : public Progress, public ::testing::WithParamInterface<DamageCase> {};

// Each case puts something else in the place of a good file holding 777 coins. The load must
// neither hang on it nor treat the player as new, but bring 777 back from the copy.
TEST_P(DamagedProgress, TheLastGoodCopyComesBackWithoutWaitingOrLosingTheDamage) {
    Global::SetPlayerBooster({Global::Coins, 777});
    Global::Unload();
    ASSERT_EQ(Global::GetPlayerBooster(Global::Coins), 777);  // this start keeps a copy of the good file
    Global::Unload();

    // Removed first because mkfifo, create_symlink and create_directories fail when a regular file
    // already has the name.
    fs::remove(File());
    GetParam().damage(File());
    // This read triggers the load. A plain open of a pipe without a writer would block here, and
    // reading /dev/zero would never reach an end.
    EXPECT_EQ(Global::GetPlayerBooster(Global::Coins), 777) << "not a first run: the copy comes back";
    EXPECT_EQ(harness.Logged("restored from the last good copy"), true);
    // symlink_status does not follow links, so a link left in place would not pass as a regular
    // file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
    EXPECT_NE(FileText().find(R"("Coins":777)"), std::string::npos);
    // Missing is the one case that puts nothing at the path, so there is nothing to set aside.
    const bool missing = std::string(GetParam().name) == "Missing";
    EXPECT_EQ(Kept().size(), missing ? 0u : 1u) << "whatever was in the file's place is kept";
}

// LinkToNothing occupies the name although its target does not exist, so a check that follows
// links would report no file. Directory has a folder inside, so a plain remove cannot delete it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedProgress,
    ::testing::Values(
        DamageCase{"Missing", [](const fs::path&) {}},
        DamageCase{"CutShort", [](const fs::path& f) { std::ofstream(f) << R"({"Boosters": {"Co)"; }},
        DamageCase{"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        DamageCase{"LinkToDevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        DamageCase{"LinkToNothing", [](const fs::path& f) { fs::create_symlink("gone.json", f); }},
        DamageCase{"Directory", [](const fs::path& f) { fs::create_directories(f / "inner"); }},
        // Valid JSON, but nested too deep to copy or destroy safely, or too large to read.
        DamageCase{"NestedTooDeep",
                   [](const fs::path& f) {
                       // The brackets balance, so only the depth of 200000 is wrong. The coin
                       // count of 1 would show up in place of 777 if this file were accepted.
                       std::ofstream(f) << R"({"Boosters":{"Coins":1},"PlayerLevels":[{"LevelID":1}],"x":)"
                                        << std::string(200000, '[') << std::string(200000, ']') << "}";
                   }},
        DamageCase{"TooLarge",
                   [](const fs::path& f) {
                       // The string alone is kMaxBytes long, so with the text around it the file
                       // passes the limit, whatever its value.
                       std::ofstream(f) << R"({"Boosters":{"Coins":1},"PlayerLevels":[{"LevelID":1}],"x":")"
                                        << std::string(engine::JsonLimits::kMaxBytes, 'a') << "\"}";
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Progress, ASaveThatFailsWarnsOnTheMainMenuAndIsRetriedAtTheNextChangeAndAtQuit) {
    Boot();
    auto& menu = *game::MainMenuUIPanel::instance;
    ASSERT_TRUE(menu.UnsavedWarning);
    EXPECT_FALSE(menu.UnsavedWarning->activeSelf());

    // A read-only folder stops ordinary users; a folder in the file's place stops every user, root included.
    auto block = [&] {
        // The order matters: the folder has to take the file's name before the data folder becomes
        // read-only.
        fs::remove(File());
        // The inner folder keeps this one from being empty, so a plain remove cannot clear it, and
        // a file cannot be renamed over a folder.
        fs::create_directories(File() / "in-the-way");
        ::chmod(harness.dataDir().c_str(), 0555);
    };
    auto unblock = [&] {
        ::chmod(harness.dataDir().c_str(), 0755);
        // Possible only after the chmod above has made the data folder writable again.
        fs::remove_all(File());
    };
    block();
    Global::SetPlayerBooster({Global::Coins, 4242});
    harness.Step();
    EXPECT_TRUE(menu.UnsavedWarning->activeSelf());
    EXPECT_TRUE(harness.Logged("Player data not saved"));
    EXPECT_TRUE(harness.Logged("WriteFileAtomic: cannot")) << "the log says why";

    unblock();
    // Changes Gems while the check below looks for the coins: the failed change must have stayed
    // in memory and go out with the next save.
    Global::SetPlayerBooster({Global::Gems, 6});
    harness.Step();
    EXPECT_FALSE(menu.UnsavedWarning->activeSelf());
    EXPECT_NE(FileText().find(R"("Coins":4242)"), std::string::npos) << "the next change writes everything";

    block();
    // The save of 7 fails, and no change follows the unblocking, so only the quit can still write
    // it.
    Global::SetPlayerBooster({Global::Gems, 7});
    unblock();
    engine::Runtime::Shutdown();
    EXPECT_NE(FileText().find(R"("Gems":7)"), std::string::npos) << "the quit writes what was left";
}

// Nothing outside the progress file counts a level whose record was not saved: the total is saved with the
// record, and the "Score" preference and the board hear of the win only after that save succeeded.
TEST_F(Progress, AWinWhoseSaveFailsIsCountedNowhereUntilItIsSaved) {
    // The test keeps its own pointer so that it can read the reports later, and installs the board
    // before Boot so that it is in place for the first win.
    auto board = std::make_shared<platform::RecordingLeaderboard>();
    platform::LeaderboardService::Use(board);
    Boot();
    // A win that does get saved sets the baseline: one report and a total of 30. The failing win
    // below must leave both as they are.
    Win(1);
    ASSERT_EQ(board->reports().size(), 1u);
    EXPECT_EQ(board->reports()[0].score, 30);
    ASSERT_TRUE(harness.PressButton("Home"));
    harness.Step(2);

    // A folder in the file's place stops every save, root's included; the preferences still write.
    fs::remove(File());
    fs::create_directories(File() / "in-the-way");
    Win(1);
    EXPECT_EQ(board->reports().size(), 1u) << "the board never hears of an unsaved win";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Score"), 30) << "nor does the running total";
    EXPECT_TRUE(harness.Logged("The level's result is not saved yet"));

    // Once the save goes through (here at quit), the total it carries counts the win, and the preference
    // follows.
    fs::remove_all(File());
    // No change follows the removal of the folder, so the quit itself has to write the pending
    // win: 30 + 30 = 60.
    engine::Runtime::Shutdown();
    EXPECT_FALSE(Global::ProgressLostAtQuit());
    EXPECT_NE(FileText().find(R"("RunningTotal":60)"), std::string::npos) << FileText();
    // Read from disk, because the value in memory would not prove that the preference was saved. A
    // missing file becomes "{}" and a missing key -1, so either shows as a plain mismatch with 60.
    const auto prefs = engine::ReadFile(harness.dataDir() / "prefs.json").value_or("{}");
    EXPECT_EQ(nlohmann::json::parse(prefs).value("Score", -1), 60) << prefs;
}

// One way for the disk to fail: whose saves it hits, with "*" for every file, and the errno they
// end with.
struct DiskCase {
    const char* name;
    const char* file;  // the files whose saves fail
    int error;
};

void PrintTo(const DiskCase& c, std::ostream* os) {
    *os << c.name;
}

class FailingDisk : public Progress, public ::testing::WithParamInterface<DiskCase> {};

// A full disk (only the progress file fails) or a read-only one (every file fails): the session's win says
// it is not saved, and neither the running total on disk, nor its preference, nor the board gets ahead of the
// saved progress. Once a save goes through again, the total and its preference count the win.
TEST_P(FailingDisk, CannotPutTheTotalOrTheBoardAheadOfTheSavedProgress) {
    const DiskCase& c = GetParam();
    auto board = std::make_shared<platform::RecordingLeaderboard>();
    platform::LeaderboardService::Use(board);
    Boot();
    Win(1);
    ASSERT_EQ(board->reports().size(), 1u);
    ASSERT_TRUE(harness.PressButton("Home"));
    harness.Step(2);

    // Subscribed after the first win, so the list holds the second one alone: exactly one `false`.
    std::vector<bool> heard;
    manager().session.levelWon.Add(
        [&](const game::PlaySession::LevelResult& result) { heard.push_back(result.saved); });
    engine::FailCommitsAfter(c.file, 0, c.error);
    // Lifts the failure even when a fatal assertion leaves the test early; the setting lies
    // outside the fixture and could otherwise reach later tests.
    struct Lift {
        ~Lift() { engine::FailCommitsAfter("", 0, 0); }
    } lift;
    Win(1);
    harness.Step(2);
    EXPECT_EQ(heard, std::vector<bool>{false}) << "the win is told as unsaved";
    EXPECT_EQ(board->reports().size(), 1u) << "the board never hears of an unsaved win";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Score"), 30) << "nor does the total's preference";
    EXPECT_NE(FileText().find(R"("RunningTotal":30)"), std::string::npos) << "nor the saved total";

    // Lifted by hand before the shutdown, whose save has to succeed. The second lift at the end of
    // the scope repeats the same call.
    engine::FailCommitsAfter("", 0, 0);
    engine::Runtime::Shutdown();
    EXPECT_NE(FileText().find(R"("RunningTotal":60)"), std::string::npos) << FileText();
    const auto prefs = engine::ReadFile(harness.dataDir() / "prefs.json").value_or("{}");
    EXPECT_EQ(nlohmann::json::parse(prefs).value("Score", -1), 60) << prefs;
}

// With FullDisk the preferences can still be written, so a Score of 30 there means that it was
// held back, not that its own save failed.
INSTANTIATE_TEST_SUITE_P(Disks, FailingDisk,
                         ::testing::Values(DiskCase{"FullDisk", "PlayerData.JSON", ENOSPC},
                                           DiskCase{"ReadOnlyDisk", "*", EROFS}),
                         [](const auto& info) { return std::string(info.param.name); });

// A progress file of an older game has no total of its own: it goes on from the preference, and from then
// on the progress file holds it; a preference left behind by a crash catches up at the next start.
TEST_F(Progress, TheTotalOfAnOlderFileGoesOnFromThePreferenceWhichLaterOnlyMirrorsIt) {
    // Set before the first load, which has no total in the progress file to read and so takes this
    // one.
    engine::PlayerPrefs::SetInt("Score", 500);
    Boot();
    EXPECT_EQ(Global::GetRunningTotal(), 500);
    Win(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Score"), 530);
    EXPECT_NE(FileText().find(R"("RunningTotal":530)"), std::string::npos);
    engine::PlayerPrefs::SetInt("Score", 500);  // as a crash between the two saves leaves it
    Global::Unload();
    // File and preference now disagree, 530 against 500, and the file wins. This read triggers the
    // load that also corrects the preference, so it must come before the check of the preference.
    EXPECT_EQ(Global::GetRunningTotal(), 530);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Score"), 530) << "the preference follows the saved total";
}

TEST_F(Progress, APlayerWhoseSavesFailAtQuitHearsOfEachLossOnce) {
    Boot();
    Global::SetPlayerBooster({Global::Coins, 1});
    // Both files are blocked by folders before either is changed again, so the two changes that
    // follow are still unsaved at the quit.
    fs::remove(File());
    fs::create_directories(File() / "in-the-way");
    fs::remove(harness.dataDir() / "prefs.json");
    fs::create_directories(harness.dataDir() / "prefs.json" / "in-the-way");
    Global::SetPlayerBooster({Global::Coins, 2});
    engine::PlayerPrefs::SetInt("Music", 1);
    engine::Runtime::Shutdown();
    EXPECT_TRUE(Global::ProgressLostAtQuit());
    EXPECT_TRUE(engine::PlayerPrefs::HasUnsavedChanges());
    const auto lines = engine::Log::CapturedLines();
    // Counts the lines instead of using Logged, since a loss that is reported twice must fail as
    // well.
    for (const char* loss :
         {"Player data could not be saved at quit", "Preferences could not be saved at quit"})
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find(loss) != std::string::npos; }),
            1)
            << loss;
    // Clears both names again, so the blocking folders do not outlive the test.
    fs::remove_all(File());
    fs::remove_all(harness.dataDir() / "prefs.json");
}

TEST_F(Progress, ALevelThatCannotStartKeepsThePlayerInLevelSelectionAndSaysSo) {
    Boot();
    game::UIManager::instance->onPlayBtnClicked();
    // The packed data ends at level 21, so 99 has nothing to start.
    game::UIManager::instance->OnLevelSelected(99);
    harness.Step(3);
    EXPECT_EQ(manager().gameState, GameState::LEVEL_SELECTION);
    EXPECT_TRUE(game::LevelSelectionUIPanel::instance) << "never an empty screen";
    auto* box = engine::GameObject::Find("Alert");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->GetComponent<engine::Text>()->text().find("Level 99 cannot be played"), std::string::npos);
    // The alert is closed before the tile is pressed: the rest shows that the failed start left
    // level selection working.
    ASSERT_TRUE(harness.PressButton("Close"));
    harness.Step();
    ASSERT_TRUE(harness.PressButton("Level01")) << "the levels can still be played";
    EXPECT_TRUE(harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 10));
}

struct TotalCase {
    const char* name;
    int scoreBefore, coinsBefore, points;  // the level is won by one item worth `points`
    // scoreAfter is expected twice, in the preference and in the report to the board.
    int scoreAfter, coinsAfter, levelScore;
};

void PrintTo(const TotalCase& c, std::ostream* os) {
    *os << c.name;
}

class RunningTotal : public Progress, public ::testing::WithParamInterface<TotalCase> {};

// One item wins the level, so its points pass through every counter in one go: the level's score,
// the running total, the coins and the report.
TEST_P(RunningTotal, CountersStopAtTheirLimitsAndTheLeaderboardNeverGetsANegativeTotal) {
    const TotalCase& c = GetParam();
    auto board = std::make_shared<platform::RecordingLeaderboard>();
    platform::LeaderboardService::Use(board);
    engine::PlayerPrefs::SetInt("Score", c.scoreBefore);
    Global::SetPlayerBooster({Global::Coins, c.coinsBefore});
    Play(1, false);
    // A target of 1 makes the single item win whatever it is worth.
    manager().currentLevelInfo.TargetScore = 1;
    // The first streak step applies from the first item, so each case scores three times its
    // points.
    manager().gameData.streak[0].Multiplier = 3;
    game::GameData::FoodItem food;
    food.Points = c.points;
    manager().AteFoodItem(&food);
    ASSERT_TRUE(game::LevelCompleteUIPanel::instance);

    EXPECT_EQ(manager().currentPlayerLevelInfo.Scores, c.levelScore);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Score"), c.scoreAfter);
    ASSERT_EQ(board->reports().size(), 1u);
    EXPECT_EQ(board->reports()[0].score, c.scoreAfter);
    EXPECT_EQ(Global::GetPlayerBooster(Global::Coins), c.coinsAfter);
    Global::Unload();
    EXPECT_EQ(Global::GetPlayerBooster(Global::Coins), c.coinsAfter) << "as saved";
}

// Plain: 10 × 3 = 30, so 100 becomes 130 and 50 coins become 80. CoinsNearTheLimit: 2147483600 +
// 3000 would pass INT_MAX, so the coins stop there while the total is an ordinary 3000. In the
// last case 1073741824 × 3 = 3221225472 is already past the limit, so the level's score is capped
// first, and the total of 5 plus that score is capped again.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunningTotal,
    ::testing::Values(TotalCase{"Plain", 100, 50, 10, 130, 80, 30},
                      TotalCase{"TotalNearTheLimit", INT_MAX - 10, 0, 10, INT_MAX, 30, 30},
                      // An older game wrapped the total round below 0: it starts again from 0.
                      TotalCase{"TotalWrappedByAnOlderGame", -2147482600, 0, 10, 30, 30, 30},
                      TotalCase{"CoinsNearTheLimit", 0, 2147483600, 1000, 3000, INT_MAX, 3000},
                      TotalCase{"PointsTimesMultiplierPastTheLimit", 5, 0, 1 << 30, INT_MAX, INT_MAX,
                                INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
