/*
 * Checks the order in which settings win: values packed with the program, then a settings.json in
 * the config folder, then an environment variable for the board id. A table of cases runs through
 * one harness, each case putting its own file and variable in place before loading and comparing.
 * Results are measured against a first load made with no user file.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "services/ReleaseSettings.h"
#include "support/Harness.h"

namespace {

using game::ReleaseSettings;

TEST(ReleaseSettingsTest, TheUserFileOverridesThePackedOnesAndTheEnvironmentOverridesBoth) {
    struct Case {
        const char* what;
        const char* file;  // settings.json in the config path; none when null
        const char* envId;
        std::string id;
        std::string key;
        bool ads;
        const char* line;  // an error line expected, if any
    };
    testing_support::Harness harness({.scene = {}, .registerContent = false});
    const ReleaseSettings packed = ReleaseSettings::Load();
    // Starts with a well-formed id, yet the case expects the packed one: a file nested too deep is
    // dropped whole. In the "a bad id" case only the id falls back, and the key beside it still
    // applies.
    const std::string deep =
        R"({"leaderboardId": "Deep1", "x": )" + std::string(200000, '[') + std::string(200000, ']') + "}";
    ASSERT_EQ(packed.leaderboardId.size(), 18u) << "the packed board id";
    ASSERT_EQ(packed.adsAppKey.size(), 8u);
    const Case cases[] = {
        {"packed only", nullptr, nullptr, packed.leaderboardId, packed.adsAppKey, true, nullptr},
        {"the user's file", R"({"leaderboardId": "MyBoard7", "ads": false})", nullptr, "MyBoard7",
         packed.adsAppKey, false, nullptr},
        {"the environment", R"({"leaderboardId": "MyBoard7"})", "EnvBoard9", "EnvBoard9", packed.adsAppKey,
         true, nullptr},
        {"a bad id", R"({"leaderboardId": "x'; DROP", "adsAppKey": "0badc0de"})", nullptr,
         packed.leaderboardId, "0badc0de", true, "leaderboardId in"},
        {"a broken file", "{not json", nullptr, packed.leaderboardId, packed.adsAppKey, true,
         "is not a JSON object"},
        {"a file nested too deep", deep.c_str(), nullptr, packed.leaderboardId, packed.adsAppKey, true,
         "nests lists or objects deeper than 64 levels; its settings are ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the previous case's file would leak into cases that have none.
        std::filesystem::remove_all(harness.configDir());
        if (c.file) {
            std::filesystem::create_directories(harness.configDir());
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before Load reads it.
            std::ofstream(harness.configDir() / "settings.json") << c.file;
        }
        if (c.envId) setenv("GRUMPEL_LEADERBOARD_ID", c.envId, 1);
        const ReleaseSettings settings = ReleaseSettings::Load();
        // Cleared before the checks so that the next case starts without it.
        unsetenv("GRUMPEL_LEADERBOARD_ID");
        EXPECT_EQ(settings.leaderboardId, c.id);
        EXPECT_EQ(settings.adsAppKey, c.key);
        EXPECT_EQ(settings.ads, c.ads);
        if (c.line) {
            EXPECT_TRUE(harness.Logged(c.line));
        }
    }
    EXPECT_FALSE(harness.Logged("0badc0de")) << "a key is never logged in full";
    EXPECT_EQ(ReleaseSettings::Masked("0badc0de"), "0b******");
}

}  // namespace
