/*
 * Checks reading, atomic writing and moving aside of files on a real temporary directory. Besides
 * return values and contents, the tests compare the directory listing, which would reveal a
 * temporary file left behind by a write. The fixture captures the log around each test, so
 * failures can also be required to name the path concerned. Obstacles are real ones: wrong kinds
 * of path and a kernel limit on file size.
 */
#include "engine/prefs/FileIO.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <regex>

#include "TempDir.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::Listing;
using test::WriteText;

class FileIOTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::StartCapture(); }
    void TearDown() override { Log::StopCapture(); }
    test::TempDir tmp;
};

TEST_F(FileIOTest, WritesAndReplacesWholeFilesLeavingNothingElse) {
    const fs::path file = tmp.path() / "save.bin";
    // The explicit length keeps the zero byte in the middle; without it the string would end after
    // "one".
    const std::string first("one\0two\n", 8);
    const std::string second(200000, 'z');

    ASSERT_TRUE(WriteFileAtomic(file, first));
    EXPECT_EQ(ReadFile(file), first);
    ASSERT_TRUE(WriteFileAtomic(file, second));
    EXPECT_EQ(ReadFile(file), second);
    // Long contents are replaced by none, so a write that did not shorten the file would leave old
    // bytes behind.
    ASSERT_TRUE(WriteFileAtomic(file, ""));
    EXPECT_EQ(ReadFile(file), "") << "an empty file reads as empty, not as missing";
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(Listing(tmp.path()), std::set<std::string>{"save.bin"});
}

TEST_F(FileIOTest, ReadsNothingFromMissingOrNonRegularPaths) {
    fs::create_directory(tmp.path() / "dir");
    EXPECT_EQ(ReadFile(tmp.path() / "missing"), std::nullopt);
    EXPECT_FALSE(Log::Captured("missing")) << "a missing file is normal, not an error";
    EXPECT_EQ(ReadFile(tmp.path() / "dir"), std::nullopt);
    EXPECT_FALSE(FileExists(tmp.path() / "missing"));
    EXPECT_FALSE(FileExists(tmp.path() / "dir"));
}

// A case puts an obstacle under the temporary root and names the path whose write must then fail.
struct WriteFailureCase {
    const char* name;
    std::function<fs::path(const fs::path& root)> setUp;  // returns the path to write
};

class FileIOWriteFailureTest : public FileIOTest, public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(FileIOWriteFailureTest, FailsCleanlyAndSaysSo) {
    const fs::path target = GetParam().setUp(tmp.path());
    // Taken after the obstacle is built, so the later comparison shows only what the failed write
    // itself left or removed.
    const std::set<std::string> before = Listing(tmp.path());

    EXPECT_FALSE(WriteFileAtomic(target, "new"));
    EXPECT_TRUE(Log::Captured(target.string()));
    EXPECT_EQ(Listing(tmp.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileIOWriteFailureTest,
    ::testing::Values(WriteFailureCase{"ParentIsAFile",
                                       [](const fs::path& root) {
                                           WriteText(root / "plain", "keep");
                                           return root / "plain" / "prefs.json";
                                       }},
                      WriteFailureCase{"ParentMissing",
                                       [](const fs::path& root) { return root / "nowhere" / "prefs.json"; }},
                      WriteFailureCase{"TargetIsADirectory",
                                       [](const fs::path& root) {
                                           fs::create_directory(root / "prefs.json");
                                           // With something inside, the directory cannot be
                                           // replaced by renaming a file over it, nor removed as
                                           // an empty one.
                                           WriteText(root / "prefs.json" / "inner", "keep");
                                           return root / "prefs.json";
                                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// A file size limit makes the kernel refuse the write half-way through, as a full disk would.
TEST_F(FileIOTest, AWriteCutShortLeavesTheOldFileWhole) {
    const fs::path file = tmp.path() / "prefs.json";
    WriteText(file, "old contents");

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The signal's default action ends the process. Ignored, it lets the write fail with an error
    // code instead, so this must come before the limit is lowered.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit drops, so the process may raise it again without privileges. 100000
    // bytes do not fit into 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteFileAtomic(file, std::string(100000, 'n'));
    // Restored before the checks, because the limit holds for the whole process and would also hit
    // a log file the test run writes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(file), "old contents");
    EXPECT_EQ(Listing(tmp.path()), std::set<std::string>{"prefs.json"});
    EXPECT_TRUE(Log::Captured(file.string()));
}

TEST_F(FileIOTest, MovesAsideUnderAStampedNameWithoutOverwriting) {
    const fs::path file = tmp.path() / "prefs.json";
    // One fixed time for the three moves forces the same stamp, so the second and third must take
    // the suffixes -2 and -3.
    const auto when = std::chrono::system_clock::now();
    std::vector<fs::path> moved;
    for (int i = 1; i <= 3; ++i) {
        WriteText(file, "damaged " + std::to_string(i));
        moved.push_back(MoveAside(file, when));
        ASSERT_FALSE(moved.back().empty());
        EXPECT_FALSE(fs::exists(file));
    }

    const std::string first = moved[0].filename().string();
    EXPECT_TRUE(std::regex_match(first, std::regex(R"(prefs\.json\.bad-\d{8}-\d{6})"))) << first;
    EXPECT_EQ(moved[1].filename().string(), first + "-2");
    EXPECT_EQ(moved[2].filename().string(), first + "-3");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(ReadFile(moved[i - 1]), "damaged " + std::to_string(i));
}

TEST_F(FileIOTest, MovingAsideAMissingFileFails) {
    const fs::path file = tmp.path() / "absent.json";
    // An empty path is the failure result, which is why the test above asserts that its results
    // are not empty.
    EXPECT_EQ(MoveAside(file), fs::path());
    EXPECT_TRUE(Log::Captured(file.string()));
}

}  // namespace
}  // namespace engine
