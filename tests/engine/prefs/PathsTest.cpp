/*
 * Checks which directories Paths chooses and that it creates them, either from explicit arguments
 * or from the environment. ScopedEnv replaces variables for the length of one test, and the
 * parameterised cases vary the XDG ones while HOME points into the temporary directory. Expected
 * paths are given relative to that directory.
 */
#include "engine/prefs/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TempDir.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// Sets or unsets an environment variable and puts the old value back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the variable is changed, since the pointer from getenv
        // may stop being valid once setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that did not exist before is removed again rather than left empty, as the two
        // can mean different things.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // The pointer is kept, not the text, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::StartCapture(); }
    void TearDown() override { Log::StopCapture(); }
    test::TempDir tmp;
};

TEST_F(PathsTest, CreatesTheGivenDirectories) {
    // Neither parent exists yet, so whole chains of directories have to be made.
    const fs::path data = tmp.path() / "a" / "data";
    const fs::path cache = tmp.path() / "b" / "cache";
    ASSERT_TRUE(Paths::Init(data, cache));
    EXPECT_EQ(Paths::persistentDataPath(), data);
    EXPECT_EQ(Paths::temporaryCachePath(), cache);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_TRUE(fs::is_directory(cache));
}

struct XdgCase {
    const char* name;
    std::optional<std::string> dataHome;  // relative to the temp dir unless it starts with '!'
    std::optional<std::string> cacheHome;
    std::string expectedData;  // relative to the temp dir
    std::string expectedCache;
};

class PathsXdgTest : public PathsTest, public ::testing::WithParamInterface<XdgCase> {};

// A value starting with '!' is used verbatim (to test relative values), others are placed in the temp dir.
std::optional<std::string> Resolve(const std::optional<std::string>& value, const fs::path& root) {
    // Unset and empty pass through unchanged, which keeps them as two separate cases.
    if (!value || value->empty()) return value;
    // "!rel/data" becomes "rel/data", whereas "xdgdata" becomes an absolute path below the root.
    if ((*value)[0] == '!') return value->substr(1);
    return (root / *value).string();
}

TEST_P(PathsXdgTest, FollowsXdgVariablesWhenNoDirIsGiven) {
    const XdgCase& c = GetParam();
    // The fallback directories are built from HOME, so this also keeps the test out of the real
    // home directory.
    ScopedEnv home("HOME", (tmp.path() / "home").string());
    ScopedEnv data("XDG_DATA_HOME", Resolve(c.dataHome, tmp.path()));
    ScopedEnv cache("XDG_CACHE_HOME", Resolve(c.cacheHome, tmp.path()));

    // Set before Init, because the name is the last part of both paths that Init works out.
    Paths::SetApplicationName("sample");
    ASSERT_TRUE(Paths::Init());
    EXPECT_EQ(Paths::persistentDataPath(), tmp.path() / c.expectedData);
    EXPECT_EQ(Paths::temporaryCachePath(), tmp.path() / c.expectedCache);
    EXPECT_TRUE(fs::is_directory(tmp.path() / c.expectedData));
    EXPECT_TRUE(fs::is_directory(tmp.path() / c.expectedCache));
}

// Only an absolute value counts. An unset, empty or relative one falls back to the default under
// HOME, for data and cache independently, as the mixed case shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathsXdgTest,
    ::testing::Values(
        XdgCase{"Set", "xdgdata", "xdgcache", "xdgdata/sample", "xdgcache/sample"},
        XdgCase{"Unset", std::nullopt, std::nullopt, "home/.local/share/sample", "home/.cache/sample"},
        XdgCase{"Empty", "", "", "home/.local/share/sample", "home/.cache/sample"},
        XdgCase{"Relative", "!rel/data", "!rel/cache", "home/.local/share/sample", "home/.cache/sample"},
        XdgCase{"Mixed", "xdgdata", std::nullopt, "xdgdata/sample", "home/.cache/sample"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathsTest, ReportsADirectoryThatCannotBeCreated) {
    test::WriteText(tmp.path() / "file", "x");
    // A plain file stands where a parent directory is needed, so creation fails whatever rights
    // the user has.
    const fs::path data = tmp.path() / "file" / "data";
    const fs::path cache = tmp.path() / "cache";

    EXPECT_FALSE(Paths::Init(data, cache));
    EXPECT_TRUE(Log::Captured(data.string()));
    // The chosen path is kept even though Init returned false.
    EXPECT_EQ(Paths::persistentDataPath(), data);
    EXPECT_TRUE(fs::is_directory(cache)) << "the other directory is still made";
}

}  // namespace
}  // namespace engine
