/*
 * Drives the SQLite-backed leaderboard store against a real file in the harness's data folder.
 * Reports go in through Add and come back ranked by each player's best or listed newest first, and
 * the integrity check tells whether the file is sound. The later tests prepare the file before the
 * store under test opens it: a child process exits without closing it, foreign bytes are put in
 * its place, or an index page is overwritten. Whatever wrote the file must be finished by then, so
 * the order of scopes matters.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>

#include "platform/LeaderboardStore.h"
#include "support/Harness.h"

namespace {

using platform::BoardEntry;
using platform::LeaderboardStore;

// GoogleTest builds a new fixture for each test, so no test shares a harness object with another.
// The tests use only the harness's data folder and its log, hence the empty scene and no content.
class LeaderboardStoreTest : public ::testing::Test {
  protected:
    std::filesystem::path file() const { return harness.dataDir() / "leaderboard.db"; }
    static constexpr const char* kBoard = "Board01";
    testing_support::Harness harness{{.scene = {}, .registerContent = false}};
};

TEST_F(LeaderboardStoreTest, AThousandReportsLeaveASoundFileWithRanksPerPlayer) {
    LeaderboardStore store(file());
    ASSERT_TRUE(store.ok());
    const char* players[] = {"ann", "bob", "cem", "dee"};
    // Player i % 4 reports score i, so the last four reports set the bests: ann 996, bob 997, cem
    // 998, dee 999. Times rise with i, so newest and highest agree here.
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(store.Add(kBoard, players[i % 4], i, "", 1'700'000'000 + i)) << "report " << i;
    // With 5000, eve would lead the top list if boards were not kept apart.
    ASSERT_TRUE(store.Add("OtherBoard", "eve", 5000, "", 1'700'000'000));
    EXPECT_EQ(store.IntegrityCheck(), "ok");

    const auto top = store.Top(kBoard, 3);
    ASSERT_EQ(top.size(), 3u) << "at most the limit, one line per player";
    EXPECT_EQ(top[0].player, "dee");
    EXPECT_EQ(top[0].score, 999);
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_EQ(top[2].player, "bob");
    EXPECT_EQ(top[2].rank, 3);
    // Rank 4 lies below the three lines asked of Top, so Best must rank against the whole board.
    const auto own = store.Best(kBoard, "ann");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->score, 996);
    EXPECT_EQ(own->rank, 4);
    EXPECT_FALSE(store.Best(kBoard, "eve")) << "eve reported to another board only";
    // Every report by ann is kept, not only the best one: her last three are 996, 992 and 988.
    const auto recent = store.Recent(kBoard, "ann", 3);
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].score, 996) << "newest first";
    EXPECT_EQ(recent[2].score, 988);
}

TEST_F(LeaderboardStoreTest, EqualBestsShareARankAndARepeatedReportCountsOnce) {
    LeaderboardStore store(file());
    ASSERT_TRUE(store.Add(kBoard, "ann", 300, "level 2 total 300", 10));
    // Only the time differs from the report before, so time is no part of what makes a report a
    // repeat. Add still returns true, though Recent shows that one row is kept.
    ASSERT_TRUE(store.Add(kBoard, "ann", 300, "level 2 total 300", 11)) << "a repeat is answered as stored";
    ASSERT_TRUE(store.Add(kBoard, "bob", 300, "level 2 total 300", 12)) << "the key is per player";
    ASSERT_TRUE(store.Add(kBoard, "cem", 100, "", 13));
    EXPECT_EQ(store.Recent(kBoard, "ann", 10).size(), 1u);
    const auto top = store.Top(kBoard, 10);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_EQ(top[1].rank, 1);
    // Two players are ahead of cem, so the rank is 1 + 2 = 3, not 2: a tie uses up the places it
    // covers.
    EXPECT_EQ(top[2].rank, 3);
    EXPECT_EQ(store.Best(kBoard, "cem")->rank, 3);
}

TEST_F(LeaderboardStoreTest, ABoardLeftByAKilledGameOpensWithEverythingCommitted) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Killed mid-run: no close, no checkpoint; the reports live only in the write-ahead log.
        auto* store = new LeaderboardStore(file());
        for (int i = 0; i < 10; ++i) store->Add(kBoard, "ann", 10 * i, "", 100 + i);
        // _exit runs no destructors, so neither the store nor the child's copy of the harness is
        // cleaned up. The exit code is how the child reports back, as a failed assertion there
        // would not reach the parent.
        _exit(store->ok() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after WIFEXITED holds, so the order of the two matters.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(file().string() + "-wal")) << "the log a killed game leaves";

    LeaderboardStore store(file());
    ASSERT_TRUE(store.ok());
    EXPECT_EQ(store.Recent(kBoard, "ann", 100).size(), 10u);
    EXPECT_EQ(store.IntegrityCheck(), "ok");
    EXPECT_TRUE(store.Add(kBoard, "ann", 500, "", 200));
    // Picking up a leftover log is ordinary work for the store and must not be logged as a
    // problem.
    EXPECT_FALSE(harness.Logged("Leaderboard:")) << "nothing to complain about";
}

TEST_F(LeaderboardStoreTest, AFileThatIsNotABoardIsMovedAsideAndAFreshBoardStarts) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The second case starts with the 16 bytes that open every SQLite file, so looking at those
    // alone would accept it. The explicit length keeps the closing zero byte in the string.
    const Case cases[] = {
        {"text", "this is not a database\n"},
        {"a damaged header", std::string("SQLite format 3\0", 16) + std::string(2000, '\x7f')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An emptied folder lets each case count exactly one file moved aside. The store of the
        // previous round is already destroyed here.
        std::filesystem::remove_all(harness.dataDir());
        std::filesystem::create_directories(harness.dataDir());
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the store opens it.
        std::ofstream(file(), std::ios::binary) << c.bytes;

        LeaderboardStore store(file());
        EXPECT_TRUE(store.ok());
        EXPECT_TRUE(store.Add(kBoard, "ann", 40, "", 1));
        EXPECT_EQ(store.Top(kBoard, 5).size(), 1u);
        EXPECT_TRUE(harness.Logged("is not a leaderboard database; moved it to"));
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(harness.dataDir())) {
            // rfind from position 0 matches only at the start of the name, so the fresh
            // leaderboard.db is not counted.
            if (entry.path().filename().string().rfind("leaderboard.db.bad-", 0) != 0) continue;
            ++aside;
            std::ifstream in(entry.path(), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes) << "kept as it was";
        }
        EXPECT_EQ(aside, 1);
    }
}

}  // namespace

namespace {

// A board whose index is damaged is not used without a word: the check at open moves it aside with one
// line, and a fresh board starts (the reports are copies; the progress holds the total).
TEST_F(LeaderboardStoreTest, ABoardWithADamagedIndexIsMovedAsideAndAFreshBoardStarts) {
    {
        // The block closes the store. When the last connection closes, SQLite copies the
        // write-ahead log into the main file and deletes it, which the later patch relies on.
        LeaderboardStore store(file());
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(store.Add(kBoard, "p" + std::to_string(i % 7), i, "", i));
    }
    // The index's root page, and the page size, from SQLite itself.
    int root = 0, pageSize = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'reports_by_player'", -1,
                               &stmt, nullptr),
            SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        root = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        pageSize = sqlite3_column_int(stmt, 0);
        // Statements are finalized before the close, since sqlite3_close refuses while one is
        // still open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    // Page 1 holds the file header and the schema; damage there would test an unreadable file
    // instead of a bad index.
    ASSERT_GT(root, 1);
    ASSERT_FALSE(std::filesystem::exists(file().string() + "-wal")) << "all of it is in the file";
    {
        // Opening with in as well as out keeps the contents; out alone would truncate the file.
        std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so page 3 with 4096-byte pages starts at byte 8192.
        f.seekp(static_cast<std::streamoff>(root - 1) * pageSize);
        const std::string garbage(16, '\x7f');  // no kind of b-tree page
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    LeaderboardStore store(file());
    ASSERT_TRUE(store.ok());
    EXPECT_TRUE(harness.Logged("fails its check ("));
    EXPECT_TRUE(harness.Logged("moved it to"));
    EXPECT_EQ(store.Top(kBoard, 10).size(), 0u) << "a fresh board";
    EXPECT_TRUE(store.Add(kBoard, "ann", 40, "", 1));
    EXPECT_EQ(store.IntegrityCheck(), "ok");
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(harness.dataDir()))
        aside += entry.path().filename().string().rfind("leaderboard.db.bad-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

}  // namespace
