/*
 * Checks the static Log through its two outputs: the file it writes and the messages it captures
 * in memory. The fixture gives each test a fresh temporary directory and afterwards puts the
 * shared logger back to a known state. File tests read the log back from disk, while the others
 * use the capture or count how often an argument is formatted. Level parsing needs none of this
 * and runs without the fixture.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <utility>

namespace {

/// Counts how often it is formatted, to show filtered lines cost no formatting.
struct Counted {
    // A pointer, so that formatting a const object or a copy of it still reaches the test's
    // counter.
    int* formats;
};

}  // namespace

// Inherits the parsing of the format text from the int formatter, and has to be declared before
// the first log call that formats a Counted.
template <>
struct fmt::formatter<Counted> : fmt::formatter<int> {
    auto format(const Counted& c, fmt::format_context& ctx) const {
        ++*c.formats;
        return fmt::formatter<int>::format(*c.formats, ctx);
    }
};

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads in binary so line ends arrive unchanged. A file that cannot be opened gives an empty
// string, which then fails the searches in the tests.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "engine-log-test-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer, and
        // name holds the real directory afterwards.
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
    }
    // Level and capture are shared by all tests in the process, so they are reset here. Shutdown
    // comes before remove_all so that the log lets go of its file first.
    void TearDown() override {
        Log::StopCapture();
        Log::Shutdown();
        Log::SetLevel(LogLevel::Info);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(LogTest, WritesPrefixedLinesToItsFileAndFlushesOnError) {
    // Neither logs nor deep exists yet, so Init has to create the missing directories.
    const fs::path file = dir / "logs" / "deep" / "game.log";
    Log::Init(LogLevel::Info, file);
    Log::Info("hello {}", 42);
    Log::Debug("not at this level");
    Log::Error("broken {}", "thing");

    // No Shutdown: the error alone must have pushed everything to disk.
    const std::string text = Slurp(file);
    EXPECT_TRUE(std::regex_search(text, std::regex(R"((^|\n)\[\d\d:\d\d:\d\d\.\d{3}\] \[info\] hello 42\n)")))
        << text;
    // The $ ties the error to the end of the file: nothing may follow the last line that was
    // flushed.
    EXPECT_TRUE(
        std::regex_search(text, std::regex(R"(\n\[\d\d:\d\d:\d\d\.\d{3}\] \[error\] broken thing\n$)")))
        << text;
    EXPECT_EQ(text.find("not at this level"), std::string::npos);
}

TEST_F(LogTest, AppendsToAnExistingFile) {
    const fs::path file = dir / "game.log";
    Log::Init(LogLevel::Info, file);
    Log::Info("first run");
    Log::Shutdown();
    Log::Init(LogLevel::Info, file);
    Log::Info("second run");
    Log::Shutdown();

    const std::string text = Slurp(file);
    EXPECT_NE(text.find("first run"), std::string::npos);
    EXPECT_NE(text.find("second run"), std::string::npos);
}

TEST_F(LogTest, RotatesTheFileKeepingThree) {
    const fs::path file = dir / "game.log";
    Log::Init(LogLevel::Info, file);
    const std::string line(1000, 'x');
    // 6000 lines of 1000 characters are over 6,000,000 bytes, more than five files of 1,048,576
    // bytes. That forces enough rotations to push the oldest file out, so a missing game.4.log
    // means it was dropped and not just unreached.
    for (int i = 0; i < 6000; ++i) Log::Info("{}", line);
    Log::Shutdown();

    EXPECT_LE(fs::file_size(file), 1024u * 1024u);
    for (const char* kept : {"game.1.log", "game.2.log", "game.3.log"})
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
    EXPECT_FALSE(fs::exists(dir / "game.4.log"));
}

TEST_F(LogTest, CaptureKeepsMessagesAtOrAboveTheLevel) {
    Log::SetLevel(LogLevel::Error);
    Log::StartCapture();
    Log::Info("quiet");
    Log::Error("loud {}", 1);
    // The level counts at the moment of each call, so lowering it in mid-capture lets the next
    // debug line in.
    Log::SetLevel(LogLevel::Debug);
    Log::Debug("detail");
    Log::StopCapture();
    Log::Error("after stop");

    // Captured lines hold the bare message without time or level, and they stay readable after
    // StopCapture.
    EXPECT_EQ(Log::CapturedLines(), (std::vector<std::string>{"loud 1", "detail"}));
    EXPECT_TRUE(Log::Captured("oud"));
    EXPECT_FALSE(Log::Captured("quiet"));
    EXPECT_FALSE(Log::Captured("after stop"));

    Log::StartCapture();
    EXPECT_TRUE(Log::CapturedLines().empty()) << "a new capture starts empty";
}

TEST_F(LogTest, FilteredLinesAreNotFormatted) {
    int formats = 0;
    Counted counted{&formats};
    Log::SetLevel(LogLevel::Error);
    Log::Info("{}", counted);
    Log::Debug("{}", counted);
    EXPECT_EQ(formats, 0);

    // Off lies above Error, so even errors are dropped before they are formatted.
    Log::SetLevel(LogLevel::Off);
    Log::Error("{}", counted);
    EXPECT_EQ(formats, 0);
}

TEST_F(LogTest, WorksBeforeInitAfterShutdownAndWithAnUnopenableFile) {
    Log::StartCapture();
    Log::Shutdown();
    Log::Info("without sinks");
    Log::Shutdown();
    Log::Shutdown();
    Log::Error("still fine");

    // The temporary stream closes at the end of this statement. With plain being a regular file,
    // no path below it can be created, so Init is sure to fail to open its log.
    std::ofstream(dir / "plain") << "x";
    const fs::path bad = dir / "plain" / "game.log";
    Log::Init(LogLevel::Info, bad);
    Log::Info("on stderr only");

    EXPECT_TRUE(Log::Captured("without sinks"));
    EXPECT_TRUE(Log::Captured("still fine"));
    // The failure is reported through the log itself and names the path.
    EXPECT_TRUE(Log::Captured(bad.string()));
    EXPECT_TRUE(Log::Captured("on stderr only"));
}

// The whole text must match: no trimming, as " info" shows, and no prefixes or longer words, as
// "err" and "infos" show.
TEST(LogParse, LevelNamesInAnyCaseAndNothingElse) {
    const std::pair<const char*, std::optional<LogLevel>> cases[] = {
        {"debug", LogLevel::Debug}, {"DEBUG", LogLevel::Debug}, {"Info", LogLevel::Info},
        {"error", LogLevel::Error}, {"eRRoR", LogLevel::Error}, {"off", LogLevel::Off},
        {"OFF", LogLevel::Off},     {"", std::nullopt},         {"warn", std::nullopt},
        {"err", std::nullopt},      {" info", std::nullopt},    {"infos", std::nullopt},
        {"trace", std::nullopt}};
    for (const auto& [text, level] : cases) EXPECT_EQ(Log::ParseLevel(text), level) << "'" << text << "'";
}

}  // namespace
}  // namespace engine
