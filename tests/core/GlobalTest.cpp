/*
 * Checks the progress store behind Global, which holds boosters and level records in memory and
 * saves changes to a JSON file. The store loads at its first use, and Unload makes the next access
 * read the file again, which stands in for a restart. Damage to the file therefore has to come
 * before that access. A load tries the live file, then the last good copy, then the packed data.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Global.h"
#include "engine/prefs/FileIO.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using game::Global;
using game::PlayerLevel;
using testing_support::Harness;

std::string Packed() {
    return Global::LoadAsset<engine::TextAsset>("Data/PlayerData").text;
}

std::string FileText() {
    return engine::ReadFile(Global::PlayerDataFilePath()).value_or("<missing>");
}

// Matches by prefix, as the rest of the name varies. The order of directory entries is
// unspecified, so callers should index the result only after checking that it holds one entry.
std::vector<fs::path> SetAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("PlayerData.JSON.bad-"))
            found.push_back(entry.path());
    return found;
}

class ProgressStore : public ::testing::Test {
  protected:
    Harness harness;
};

TEST_F(ProgressStore, FirstRunCopiesThePackedDataAndChangesAreSaved) {
    EXPECT_FALSE(fs::exists(Global::PlayerDataFilePath()));
    // This first access loads the store, and so creates the file checked next.
    EXPECT_EQ(Global::GetPlayerScore(), 0);
    EXPECT_EQ(FileText(), Packed()) << "the first run writes the packed text unchanged";

    EXPECT_EQ(Global::GetPlayerBooster("NeverStored"), 0);
    EXPECT_EQ(FileText().find("NeverStored"), std::string::npos) << "reading alone does not save";
    Global::SetPlayerBooster({"Coins", 1234});
    EXPECT_NE(FileText().find(R"("NeverStored":0)"), std::string::npos)
        << "it reaches the file with the next save";
    EXPECT_NE(FileText().find(R"("Coins":1234)"), std::string::npos);

    // Edits go to a clone, so the stored record changes only through SetPlayerLevel.
    PlayerLevel first = Global::GetPlayerLevel(1)->GetClone();
    first.Scores = 90;
    first.BestScore = 90;
    first.Stars = 2;
    Global::SetPlayerLevel(first, true);
    PlayerLevel worse = first.GetClone();
    worse.Scores = worse.BestScore = 10;
    worse.Stars = 1;
    Global::SetPlayerLevel(worse, true);
    EXPECT_EQ(*Global::GetPlayerLevel(1), first) << "lower values never replace stored ones";
    Global::SetUnlockNextLevel(first);
    EXPECT_TRUE(Global::GetPlayerLevel(2)->Unlocked);
    // 90 and not 100: the worse result of 10 was not added to the first one.
    EXPECT_EQ(Global::GetPlayerScore(), 90);

    const int last = Global::GetPlayerLevels().back().LevelID;
    const std::string before = FileText();
    Global::SetUnlockNextLevel(*Global::GetPlayerLevel(last));
    EXPECT_EQ(FileText(), before) << "after the last level there is nothing to unlock";

    // A restarted game reads what was saved.
    Global::Unload();
    EXPECT_EQ(Global::GetPlayerBooster("Coins"), 1234);
    EXPECT_EQ(Global::GetPlayerLevel(1)->BestScore, 90);
}

TEST_F(ProgressStore, AnUnreadableFileIsKeptAsideAndTheLastGoodCopyUsed) {
    Global::SetPlayerBooster({"Coins", 777});
    Global::Unload();
    EXPECT_EQ(Global::GetPlayerBooster("Coins"), 777);  // this load keeps a copy of the good file
    // Without this second Unload the value would come from memory and the damaged file would not
    // be read.
    Global::Unload();

    std::ofstream(Global::PlayerDataFilePath()) << R"({"Boosters": {"Coins": 5)";  // cut short by a crash
    EXPECT_EQ(Global::GetPlayerBooster("Coins"), 777) << "the last good copy wins over the packed data";
    EXPECT_TRUE(harness.Logged("Player data unreadable"));
    const auto aside = SetAside(harness.dataDir());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(engine::ReadFile(aside[0]).value_or(""), R"({"Boosters": {"Coins": 5)") << "never deleted";
    EXPECT_NE(FileText().find("777"), std::string::npos) << "the restored data is the live file again";
}

TEST_F(ProgressStore, WithoutAGoodCopyThePackedDataStartsAgain) {
    std::ofstream(Global::PlayerDataFilePath())
        << R"({"Boosters": {"Coins": "many"}, "PlayerLevels": [{"LevelID": 1}]})";
    // One member of the wrong type rejects the whole file. No earlier load has made a copy, so the
    // packed 200 coins come back.
    EXPECT_EQ(Global::GetPlayerBooster("Coins"), 200);
    EXPECT_TRUE(harness.Logged("member 'Boosters.Coins' must be a 32-bit integer"));
    EXPECT_EQ(SetAside(harness.dataDir()).size(), 1u);
    EXPECT_EQ(FileText(), Packed());
}

TEST_F(ProgressStore, ASaveThatCannotBeWrittenLosesNothingInMemory) {
    Global::SetPlayerBooster({"Coins", 10});
    const fs::path file = Global::PlayerDataFilePath();
    // A read-only folder stops ordinary users; a folder in the file's place stops every user, root included.
    fs::remove(file);
    // The inner folder keeps this one from being empty, so a plain remove cannot clear it out of
    // the way.
    fs::create_directories(file / "in-the-way");
    ::chmod(harness.dataDir().c_str(), 0555);

    Global::SetPlayerBooster({"Coins", 99});
    EXPECT_TRUE(harness.Logged("Player data not saved"));
    EXPECT_EQ(Global::GetPlayerBooster("Coins"), 99);

    ::chmod(harness.dataDir().c_str(), 0755);
    // Possible only after the folder is writable again, as removing an entry needs write
    // permission on its parent.
    fs::remove_all(file);
    // Changes another booster on purpose: finding the coins in the file proves that a save writes
    // the whole store.
    Global::SetPlayerBooster({"Gems", 3});
    EXPECT_NE(FileText().find(R"("Coins":99)"), std::string::npos) << "the next save writes everything";
}

}  // namespace
