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
    /// The shared online board (grumpel-board) runs are reported to: "board_url" in settings.json,
    /// GRUMPEL_BOARD_URL, --board-url, each over the one before; empty: none (the local board only).
    std::string boardUrl;

    static ReleaseSettings Load();
    /// Set by the command line's --no-ads.
    static inline bool noAdsFromCommandLine = false;
    /// Set by the command line's --board-url.
    static inline std::string boardUrlFromCommandLine;
    /// Whether `url` is an address the board can be at: http:// or https://, a host and an optional port,
    /// no path, spaces or control characters.
    static bool GoodBoardUrl(const std::string& url);
    /// `key` for a log line: its first two characters and stars, never the whole key.
    static std::string Masked(std::string_view key);
};

}  // namespace game
