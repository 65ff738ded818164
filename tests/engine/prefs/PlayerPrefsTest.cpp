#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/log/Log.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::Listing;
using test::WriteText;

class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Paths::Init(data(), tmp.path() / "cache"));
        PlayerPrefs::Reload();
        Log::StartCapture();
    }
    void TearDown() override {
        PlayerPrefs::Reload();
        Log::StopCapture();
    }
    fs::path data() const { return tmp.path() / "data"; }
    fs::path file() const { return data() / "prefs.json"; }
    static long LinesMentioning(const std::string& text) {
        const auto lines = Log::CapturedLines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    test::TempDir tmp;
};

TEST_F(PlayerPrefsTest, ValuesSurviveAReload) {
    PlayerPrefs::SetInt("Score", 120);
    PlayerPrefs::SetInt("score", -7);
    PlayerPrefs::SetInt("min", INT_MIN);
    PlayerPrefs::SetInt("max", INT_MAX);
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SetInt("Score", 121);

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Score"), 121);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), -7);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_FALSE(PlayerPrefs::HasKey("SCORE"));
    EXPECT_EQ(PlayerPrefs::GetInt("gone", 42), 42);
    EXPECT_EQ(nlohmann::json::parse(*ReadFile(file())),
              (nlohmann::json{{"Score", 121}, {"score", -7}, {"min", INT_MIN}, {"max", INT_MAX}}));
    EXPECT_TRUE(Log::CapturedLines().empty());
}

TEST_F(PlayerPrefsTest, DeleteAllIsWrittenAtOnce) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(nlohmann::json::parse(*ReadFile(file())), nlohmann::json::object());
}

TEST_F(PlayerPrefsTest, ReloadReadsFromANewDataPath) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(Paths::Init(tmp.path() / "other", tmp.path() / "cache"));
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

struct CorruptCase {
    const char* name;
    std::string contents;
};

class PlayerPrefsCorruptTest : public PlayerPrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptTest, DamagedFileIsKeptAsideAndPrefsStartEmpty) {
    WriteText(file(), GetParam().contents);

    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(LinesMentioning(file().string()), 1);

    std::set<std::string> names = Listing(data());
    ASSERT_EQ(names.size(), 1u);
    const fs::path aside = data() / *names.begin();
    EXPECT_EQ(aside.filename().string().rfind("prefs.json.bad-", 0), 0u) << aside;
    EXPECT_EQ(ReadFile(aside), GetParam().contents);

    PlayerPrefs::SetInt("a", 5);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
    EXPECT_EQ(ReadFile(aside), GetParam().contents) << "the new file does not replace the kept one";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerPrefsCorruptTest,
                         ::testing::Values(CorruptCase{"Empty", ""},
                                           CorruptCase{"Truncated", R"({"a": 1, "b)"},
                                           CorruptCase{"Garbage", std::string("\x00\xff\x13junk", 7)},
                                           CorruptCase{"Array", "[1, 2, 3]"}, CorruptCase{"Number", "42"},
                                           CorruptCase{"Null", "null"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, UnreadableEntryIsKeptAsideNotWrittenOver) {
    fs::create_directory(file());
    WriteText(file() / "inner", "keep");

    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(ReadFile(file()), "{\n  \"a\": 1\n}\n");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    const auto names = Listing(data());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(ReadFile(data() / *names.rbegin() / "inner"), "keep")
        << "prefs.json.bad-... holds the old entry";
}

TEST_F(PlayerPrefsTest, MembersThatAreNotIntsAreSkippedByName) {
    WriteText(file(), R"({"ok": 3, "neg": -4, "top": 2147483647, "bottom": -2147483648,
        "float": 1.5, "wholeFloat": 2.0, "exp": 1e3, "text": "7", "flag": true, "none": null,
        "list": [1], "obj": {"x": 1}, "over": 2147483648, "under": -2147483649,
        "huge": 18446744073709551616})");

    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("neg"), -4);
    EXPECT_EQ(PlayerPrefs::GetInt("top"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("bottom"), INT_MIN);
    for (const char* bad :
         {"float", "wholeFloat", "exp", "text", "flag", "none", "list", "obj", "over", "under", "huge"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(bad)) << bad;
        EXPECT_EQ(LinesMentioning(std::string("\"") + bad + "\""), 1) << bad;
    }
    EXPECT_EQ(Listing(data()), std::set<std::string>{"prefs.json"}) << "a file with some bad members stays";
}

TEST_F(PlayerPrefsTest, FailedWriteKeepsTheValueAndALaterSaveSucceeds) {
    PlayerPrefs::SetInt("kept", 1);
    // Replacing the data directory by a plain file makes every write there fail, even as root.
    fs::remove_all(data());
    WriteText(data(), "in the way");

    PlayerPrefs::SetInt("fresh", 2);
    EXPECT_TRUE(Log::Captured(file().string()));
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 2);
    EXPECT_FALSE(PlayerPrefs::Save());

    fs::remove(data());
    fs::create_directory(data());
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 2);
}

TEST_F(PlayerPrefsTest, ReloadSaysWhenItDropsUnsavedValues) {
    fs::remove_all(data());
    WriteText(data(), "in the way");
    PlayerPrefs::SetInt("lost", 1);

    PlayerPrefs::Reload();
    EXPECT_TRUE(Log::Captured("dropping unsaved"));
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

TEST_F(PlayerPrefsTest, SaveWithNothingPendingSucceedsWithoutWriting) {
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(fs::exists(file()));
}

}  // namespace
}  // namespace engine
