#pragma once
#include <string>
#include <string_view>

namespace game {

/// The settings of a release: the leaderboard's board id and the advertising app key, and whether ads run.
/// Read from the packed "Settings/Release" document, then "settings.json" in the config path, then the
/// environment (GRUMPEL_LEADERBOARD_ID, GRUMPEL_ADS_APP_KEY, GRUMPEL_ADS=0), each overriding the one
/// before; `--no-ads` turns ads off over all of them.
struct ReleaseSettings {
    std::string leaderboardId;
    std::string adsAppKey;
    bool ads = true;

    static ReleaseSettings Load();
    /// Set by the command line's --no-ads.
    static inline bool noAdsFromCommandLine = false;
    /// `key` for a log line: its first two characters and stars, never the whole key.
    static std::string Masked(std::string_view key);
};

}  // namespace game
