/*
 * Builds the release settings in layers: the packed document, settings.json, the environment and
 * the command line, each laid over the ones before. A value that fails its check leaves the
 * earlier one standing, so Load returns settings whatever it finds. It reads everything afresh on
 * each call and keeps no copy. What lasts between calls is the set of warnings already logged,
 * which is cleared when the runtime shuts down.
 */
#include "services/ReleaseSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/Runtime.h"

#include "engine/log/Log.h"
#include "engine/prefs/BoundedJson.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"
#include "engine/scene/Resources.h"

namespace game {

namespace {
std::set<std::string>& Said() {
    static std::set<std::string> said;
    return said;
}

// Two parts of the game read the settings: each problem is said once per run.
template <class... A>
void Warn(fmt::format_string<A...> format, A&&... args) {
    std::string line = fmt::format(format, std::forward<A>(args)...);
    // The set is empty only before a run's first warning, so the hook is added once per run.
    // Clearing it lets the next runtime in this process report its problems again.
    if (Said().empty()) engine::Runtime::AddShutdownHook([] { Said().clear(); });
    // The whole finished line is the key, so the same mistake in two sources is logged for each.
    if (Said().insert(line).second) engine::Log::Error("{}", line);
}

// Ids and keys are letters and digits as services issue them; anything else is a typo worth a line.
bool PlainId(const std::string& text) {
    // Empty text fails as well. The lambda takes unsigned char because isalnum is undefined for
    // negative values.
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// `secret` masks the rejected value in the log line, since a key with one typo still gives away
// nearly all of the real one.
void TakeId(std::string& into, const std::string& value, const char* name, const std::string& from,
            bool secret) {
    if (PlainId(value)) {
        into = value;
        return;
    }
    Warn("Settings: {} in {} is not letters and digits ('{}'); keeping the one before", name, from,
         secret ? ReleaseSettings::Masked(value) : value);
}

// Case does not matter: "OFF" gives false. Text outside both lists, such as "2" or an empty
// string, gives the fallback without a warning.
bool Switch(std::string text, bool fallback) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "0" || text == "off" || text == "false" || text == "no") return false;
    if (text == "1" || text == "on" || text == "true" || text == "yes") return true;
    return fallback;
}

void TakeDocument(ReleaseSettings& settings, const std::string& text, const std::string& from) {
    std::string problem;
    const std::optional<nlohmann::json> parsed = engine::TryParseBoundedJson(text, &problem);
    // Broken JSON and valid JSON of another shape, such as a list, get the same wording. Other
    // reasons from the parser are logged as it gave them.
    if (!parsed ? problem == "is not valid JSON" : !parsed->is_object()) problem = "is not a JSON object";
    if (!problem.empty()) {
        Warn("Settings: {} {}; its settings are ignored", from, problem);
        return;
    }
    const nlohmann::json& doc = *parsed;
    // A missing member is no problem and changes nothing. Each member is judged alone, so one bad
    // value does not cost the document its good ones.
    auto id = [&](const char* member, std::string& into, bool secret) {
        if (!doc.contains(member)) return;
        if (doc[member].is_string())
            TakeId(into, doc[member].get<std::string>(), member, from, secret);
        else
            Warn("Settings: {} in {} is not a text; keeping the one before", member, from);
    };
    id("leaderboardId", settings.leaderboardId, false);
    id("adsAppKey", settings.adsAppKey, true);
    if (doc.contains("board_url")) {
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string.
        if (doc["board_url"].is_string() &&
            ReleaseSettings::GoodBoardUrl(doc["board_url"].get<std::string>()))
            settings.boardUrl = doc["board_url"].get<std::string>();
        else
            Warn("Settings: board_url in {} is not an http:// or https:// address; keeping the one before",
                 from);
    }
    if (doc.contains("ads")) {
        // Only a JSON true or false counts here; "off" or 0, which the environment variable
        // accepts, is refused.
        if (doc["ads"].is_boolean())
            settings.ads = doc["ads"].get<bool>();
        else
            Warn("Settings: ads in {} is not true or false; keeping the one before", from);
    }
}
}  // namespace

ReleaseSettings ReleaseSettings::Load() {
    ReleaseSettings settings;
    // Without the packed document the defaults stand: no ids, no board and ads on.
    if (auto packed = engine::Resources::LoadText("Settings/Release"))
        TakeDocument(settings, packed->text, "the packed release settings");
    else
        Warn("Settings: the packed release settings (Settings/Release) are missing");
    const auto file = engine::Paths::configPath() / "settings.json";
    // With an empty config path the file name would be relative and point into the working
    // directory. A missing file is normal and logs nothing.
    if (!engine::Paths::configPath().empty() && engine::FileExists(file))
        if (auto text = engine::ReadFile(file)) TakeDocument(settings, *text, file.string());
    // A variable that is set but empty is not null: TakeId refuses it with a warning and keeps the
    // earlier id.
    if (const char* id = std::getenv("GRUMPEL_LEADERBOARD_ID"))
        TakeId(settings.leaderboardId, id, "GRUMPEL_LEADERBOARD_ID", "the environment", false);
    if (const char* key = std::getenv("GRUMPEL_ADS_APP_KEY"))
        TakeId(settings.adsAppKey, key, "GRUMPEL_ADS_APP_KEY", "the environment", true);
    if (const char* ads = std::getenv("GRUMPEL_ADS")) settings.ads = Switch(ads, settings.ads);
    // Comes after every other source and can only switch ads off, so GRUMPEL_ADS=1 does not win
    // over it.
    if (noAdsFromCommandLine) settings.ads = false;
    auto board = [&](const std::string& url, const char* from) {
        if (GoodBoardUrl(url))
            settings.boardUrl = url;
        else
            Warn(
                "Settings: the board address from {} is not an http:// or https:// address; keeping the one "
                "before",
                from);
    };
    if (const char* url = std::getenv("GRUMPEL_BOARD_URL")) board(url, "GRUMPEL_BOARD_URL");
    // Taken last, so a good address here replaces the one from the environment, and a bad one
    // leaves it.
    if (!boardUrlFromCommandLine.empty()) board(boardUrlFromCommandLine, "--board-url");
    return settings;
}

bool ReleaseSettings::GoodBoardUrl(const std::string& url) {
    std::string rest;
    if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else
        return false;
    // The 200 characters include the scheme.
    if (rest.empty() || url.size() > 200) return false;
    return std::all_of(rest.begin(), rest.end(), [](unsigned char c) {
        // A slash is not in the set, so even one at the end fails. The brackets and colons let an
        // IPv6 host with a port through.
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

std::string ReleaseSettings::Masked(std::string_view key) {
    // Two shown characters would be half or more of so short a key, so it becomes all stars. A key
    // of eight shows two characters and six stars, which keeps its length visible.
    if (key.size() <= 4) return std::string(key.size(), '*');
    std::string masked(key.size(), '*');
    masked[0] = key[0];
    masked[1] = key[1];
    return masked;
}

}  // namespace game
