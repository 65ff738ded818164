/*
 * Checks that PlayerPrefs keeps integers in a JSON file and copes with damaged files, foreign
 * members and failing writes. The store is static, so the fixture points Paths at a temporary
 * directory and calls Reload() around each test. Reload only forgets what is in memory; the file
 * is read at the next access, which lets a test swap or damage it in between. Setters write at
 * once, and the tests check the result through the getters, the file itself and the captured log.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "TempDir.h"
#include "engine/log/Log.h"
#include "engine/prefs/BoundedJson.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::Listing;
using test::WriteText;

// A member nested `depth` lists deep: past the readers' limit it would overflow the stack once copied.
std::string DeepMember(std::size_t depth) {
    // The brackets balance, so depth is the only thing wrong with it: depth 2 gives {"Score": 1,
    // "x": [[]]}. Its Score of 1 would show up in place of the saved value if a reader accepted
    // the text.
    return R"({"Score": 1, "x": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

class PlayerPrefsTest : public ::testing::Test {
  protected:
    // The paths must be set before Reload, so that the next access reads this test's directory.
    // Capture starts last, which keeps lines logged during the setup out of the tests' counts.
    void SetUp() override {
        ASSERT_TRUE(Paths::Init(data(), tmp.path() / "cache"));
        PlayerPrefs::Reload();
        Log::StartCapture();
    }
    // Drops this test's values from the static store so that they can't reach the next test.
    // Capture is still on, so a message about unsaved values is caught as well.
    void TearDown() override {
        PlayerPrefs::Reload();
        Log::StopCapture();
    }
    fs::path data() const { return tmp.path() / "data"; }
    fs::path file() const { return data() / "prefs.json"; }
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    static long LinesMentioning(const std::string& text) {
        const auto lines = Log::CapturedLines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // Each test gets its own fixture object and so its own directory, which is removed only after
    // TearDown.
    test::TempDir tmp;
};

TEST_F(PlayerPrefsTest, ValuesSurviveAReload) {
    PlayerPrefs::SetInt("Score", 120);
    // Keys are case-sensitive: "Score" and "score" are two entries, and "SCORE" below is none.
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
    // The whole file is compared, so a leftover "gone" or a stray member would fail here too.
    EXPECT_EQ(nlohmann::json::parse(*ReadFile(file())),
              (nlohmann::json{{"Score", 121}, {"score", -7}, {"min", INT_MIN}, {"max", INT_MAX}}));
    EXPECT_TRUE(Log::CapturedLines().empty());
}

TEST_F(PlayerPrefsTest, DeleteAllIsWrittenAtOnce) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // The file stays, holding an empty object.
    EXPECT_EQ(nlohmann::json::parse(*ReadFile(file())), nlohmann::json::object());
}

TEST_F(PlayerPrefsTest, ReloadReadsFromANewDataPath) {
    PlayerPrefs::SetInt("a", 1);
    // The value was saved under the old path. Finding no "a" shows that the store forgot it and
    // looked in the new directory.
    ASSERT_TRUE(Paths::Init(tmp.path() / "other", tmp.path() / "cache"));
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

struct DamageCase {
    const char* name;
    // Called when nothing exists at the path, so it is free to create a directory, fifo or link
    // there.
    std::function<void(const fs::path& file)> damage;
    std::optional<std::string> keptText;  // what the kept entry holds, for damage that is a file
};

class PlayerPrefsDamageTest : public PlayerPrefsTest, public ::testing::WithParamInterface<DamageCase> {
  protected:
    // Goes by names alone and opens nothing, so a kept fifo or dangling link is found as well.
    // Listing returns a sorted set, which makes the order stable.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> kept;
        for (const std::string& name : Listing(data()))
            if (name.starts_with("prefs.json.bad-")) kept.push_back(data() / name);
        return kept;
    }
};

TEST_P(PlayerPrefsDamageTest, TheLastGoodCopyTakesTheDamagedFilesPlaceWhichIsKept) {
    PlayerPrefs::SetInt("AvatarSelected", 1);
    PlayerPrefs::SetInt("Score", 4321);
    PlayerPrefs::Reload();
    ASSERT_EQ(PlayerPrefs::GetInt("Score"), 4321);  // a start that reads the file keeps a copy of it
    // Forgets the values in memory; otherwise the reads below would be answered without touching
    // the damaged file.
    PlayerPrefs::Reload();

    fs::remove(file());
    GetParam().damage(file());
    // This access loads the file. Opening a fifo for plain reading would wait for a writer, and
    // /dev/zero never ends, so the loader has to turn such entries down without reading them
    // through.
    EXPECT_EQ(PlayerPrefs::GetInt("Score"), 4321) << "nothing blocks and nothing is lost";
    EXPECT_EQ(PlayerPrefs::GetInt("AvatarSelected"), 1);
    // One load serves both reads, so the restore is reported once.
    EXPECT_EQ(LinesMentioning("restored from the last good copy"), 1);
    ASSERT_EQ(Kept().size(), 1u);
    if (GetParam().keptText) {
        EXPECT_EQ(ReadFile(Kept()[0]), *GetParam().keptText);
    }
    // An unreadable file becomes JSON null, which fails the comparison instead of dereferencing an
    // empty optional.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file()).value_or("null")),
              (nlohmann::json{{"AvatarSelected", 1}, {"Score", 4321}}))
        << "the good copy is the live file again";

    // Without a good copy there is nothing to restore: the preferences start empty, the damage still kept.
    PlayerPrefs::Reload();
    fs::remove(BackupPath(file()));
    fs::remove(file());
    GetParam().damage(file());
    EXPECT_FALSE(PlayerPrefs::HasKey("Score"));
    // The second damaged entry gets a name of its own and does not replace the first.
    EXPECT_EQ(Kept().size(), 2u);
    // After starting empty, the store must still be able to save.
    PlayerPrefs::SetInt("a", 5);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
}

// The cases cover text that is no JSON, valid JSON that is no object, too much nesting or size,
// and entries that are not regular files. The garbage string needs its explicit length because it
// begins with a zero byte, which would otherwise end it. The case names become part of the test
// names.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPrefsDamageTest,
    ::testing::Values(
        DamageCase{"Empty", [](const fs::path& f) { WriteText(f, ""); }, ""},
        DamageCase{"Truncated", [](const fs::path& f) { WriteText(f, R"({"a": 1, "b)"); }, R"({"a": 1, "b)"},
        DamageCase{"Garbage", [](const fs::path& f) { WriteText(f, std::string("\x00\xff\x13junk", 7)); },
                   std::string("\x00\xff\x13junk", 7)},
        DamageCase{"Array", [](const fs::path& f) { WriteText(f, "[1, 2, 3]"); }, "[1, 2, 3]"},
        DamageCase{"Null", [](const fs::path& f) { WriteText(f, "null"); }, "null"},
        DamageCase{"NestedTooDeep", [](const fs::path& f) { WriteText(f, DeepMember(200000)); },
                   DeepMember(200000)},
        DamageCase{"NestedJustTooDeep", [](const fs::path& f) { WriteText(f, DeepMember(64)); },
                   DeepMember(64)},
        DamageCase{"TooLarge",
                   [](const fs::path& f) {
                       // The value alone fills the limit and the text around it adds 9 bytes, so
                       // this well-formed object is too large.
                       WriteText(f, R"({"x": ")" + std::string(JsonLimits::kMaxBytes, 'a') + R"("})");
                   },
                   std::nullopt},
        DamageCase{"Directory",
                   [](const fs::path& f) {
                       // With a file inside, the directory can't be deleted by a plain remove or
                       // replaced by renaming a file over it; it has to be moved aside.
                       fs::create_directory(f);
                       WriteText(f / "inner", "keep");
                   },
                   std::nullopt},
        DamageCase{"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, std::nullopt},
        DamageCase{"LinkToNothing", [](const fs::path& f) { fs::create_symlink("nowhere", f); },
                   std::nullopt},
        DamageCase{"LinkToDevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, WholeNumbersReadHoweverWrittenAndOtherMembersSurviveASave) {
    WriteText(file(), R"({"ok": 3, "neg": -4, "top": 2147483647, "bottom": -2147483648,
        "wholeFloat": 1.0, "exp": 1e3, "over": 2147483648, "under": -2147483649,
        "huge": 18446744073709551616, "float": 1.5, "text": "7", "flag": true, "none": null,
        "list": [1], "obj": {"x": 1}})");

    // Values outside the int range are clamped: 2147483648 reads as INT_MAX and -2147483649 as
    // INT_MIN. "huge" is 2^64, too big even for a 64-bit integer. The default of 99 would show up
    // if a number were refused.
    const std::pair<const char*, int> numbers[] = {
        {"ok", 3},     {"neg", -4},       {"top", INT_MAX},   {"bottom", INT_MIN}, {"wholeFloat", 1},
        {"exp", 1000}, {"over", INT_MAX}, {"under", INT_MIN}, {"huge", INT_MAX}};
    for (const auto& [key, value] : numbers) EXPECT_EQ(PlayerPrefs::GetInt(key, 99), value) << key;
    const char* others[] = {"float", "text", "flag", "none", "list", "obj"};
    for (const char* key : others) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        // The quotes make the search match the whole key and not a part of a longer word.
        EXPECT_EQ(LinesMentioning(std::string("\"") + key + "\""), 1) << key;
    }

    PlayerPrefs::SetInt("ok", 4);
    const auto saved = nlohmann::json::parse(*ReadFile(file()));
    // The JSON library compares 1 and 1.0 as equal, so this holds for either spelling in the file.
    EXPECT_EQ(saved["wholeFloat"], 1);
    EXPECT_EQ(saved["float"], 1.5);
    EXPECT_EQ(saved["text"], "7");
    EXPECT_EQ(saved["obj"], (nlohmann::json{{"x", 1}})) << "what the game does not read, it keeps";
    // The value is null itself, so the test is for the member's presence.
    EXPECT_TRUE(saved.contains("none"));
    PlayerPrefs::SetInt("text", 8);
    EXPECT_EQ(nlohmann::json::parse(*ReadFile(file()))["text"], 8) << "a value set replaces the kept one";
}

TEST_F(PlayerPrefsTest, FailedWriteKeepsTheValueAndALaterSaveSucceeds) {
    PlayerPrefs::SetInt("kept", 1);
    // Replacing the data directory by a plain file makes every write there fail, even as root.
    fs::remove_all(data());
    WriteText(data(), "in the way");

    PlayerPrefs::SetInt("fresh", 2);
    // The setter reports the failure in the log, naming the file, while the value stays readable
    // from memory.
    EXPECT_TRUE(Log::Captured(file().string()));
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());

    fs::remove(data());
    fs::create_directory(data());
    // "kept" went with the deleted directory, so this save must write the full set from memory,
    // not just the value that failed.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 2);
}

TEST_F(PlayerPrefsTest, ReloadSaysWhenItDropsUnsavedValues) {
    // The same blockade as above, this time never lifted, so "lost" exists only in memory when
    // Reload runs.
    fs::remove_all(data());
    WriteText(data(), "in the way");
    PlayerPrefs::SetInt("lost", 1);

    PlayerPrefs::Reload();
    EXPECT_TRUE(Log::Captured("dropping unsaved"));
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

TEST_F(PlayerPrefsTest, SaveWithNothingPendingSucceedsWithoutWriting) {
    EXPECT_TRUE(PlayerPrefs::Save());
    // A save that wrote regardless would leave an empty object here.
    EXPECT_FALSE(fs::exists(file()));
}

}  // namespace
}  // namespace engine
