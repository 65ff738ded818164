#include "engine/prefs/PlayerPrefs.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

using Json = nlohmann::json;

struct PrefsState {
    bool loaded = false;
    bool dirty = false;
    fs::path file;  // empty when there is no data path: nothing can be saved
    std::map<std::string, int> values;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::optional<int> ToInt(const Json& value) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(kMax)) return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= kMin && number <= kMax) return static_cast<int>(number);
    }
    return std::nullopt;
}

void SetAside(const fs::path& file, const char* problem) {
    const fs::path aside = MoveAside(file);
    if (aside.empty()) {
        Log::Error("PlayerPrefs: {} {}; starting with empty preferences", file.string(), problem);
    } else {
        Log::Error("PlayerPrefs: {} {}; moved it to {} and started with empty preferences", file.string(),
                   problem, aside.string());
    }
}

void Load(PrefsState& state) {
    state = PrefsState{};
    state.loaded = true;
    const fs::path& dir = Paths::persistentDataPath();
    if (dir.empty()) {
        Log::Error(
            "PlayerPrefs: no persistent data path (Paths::Init not called); preferences cannot be saved");
        return;
    }
    state.file = dir / "prefs.json";

    std::error_code ec;
    if (!fs::exists(fs::symlink_status(state.file, ec))) return;  // first run
    const std::optional<std::string> text = ReadFile(state.file);
    if (!text) {
        // Something is there that we cannot read; keep it rather than write over it.
        SetAside(state.file, "cannot be read");
        return;
    }
    const Json doc = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        SetAside(state.file, "is not valid JSON");
        return;
    }
    if (!doc.is_object()) {
        SetAside(state.file, "is not a JSON object");
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (const std::optional<int> number = ToInt(value)) {
            state.values[key] = *number;
        } else {
            Log::Error("PlayerPrefs: skipping \"{}\" in {}: not a 32-bit integer", key, state.file.string());
        }
    }
}

PrefsState& Loaded() {
    PrefsState& state = State();
    if (!state.loaded) Load(state);
    return state;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const PrefsState& state = Loaded();
    const auto it = state.values.find(key);
    return it == state.values.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    PrefsState& state = Loaded();
    const auto [it, inserted] = state.values.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value && !state.dirty) return;
        it->second = value;
    }
    state.dirty = true;
    Save();
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Loaded().values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& state = Loaded();
    if (state.values.erase(key) > 0) state.dirty = true;
    if (state.dirty) Save();
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = Loaded();
    if (!state.values.empty()) state.dirty = true;
    state.values.clear();
    if (state.dirty) Save();
}

bool PlayerPrefs::Save() {
    PrefsState& state = Loaded();
    if (!state.dirty) return true;
    if (state.file.empty()) {
        Log::Error("PlayerPrefs: cannot save: no persistent data path");
        return false;
    }
    const std::string text = Json(state.values).dump(2) + "\n";
    if (!WriteFileAtomic(state.file, text)) {
        Log::Error(
            "PlayerPrefs: could not save {}; keeping the values in memory and trying again on the next "
            "change",
            state.file.string());
        return false;
    }
    state.dirty = false;
    return true;
}

void PlayerPrefs::Reload() {
    PrefsState& state = State();
    if (state.loaded && state.dirty) {
        Log::Error("PlayerPrefs: dropping unsaved preferences ({} values) that could not be written to {}",
                   state.values.size(), state.file.string());
    }
    state = PrefsState{};
}

}  // namespace engine
