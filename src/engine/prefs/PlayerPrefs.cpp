/*
 * Keeps integer preferences in memory and mirrors them to a JSON file. The first access loads the
 * file, or its backup copy, into one shared state; later calls work on that state, and changes
 * mark it dirty and go through Save to Write. Dirty is cleared only by a successful write, so a
 * failed save is retried by a later change or Save. Paths::Init has to run before the first
 * access, since the file's location is fixed at load.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Saturating.h"
#include "engine/log/Log.h"
#include "engine/prefs/BoundedJson.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

using Json = nlohmann::json;

// A key is in values or in others, not in both: Read picks one, and SetInt removes the key from
// the other map.
struct PrefsState {
    bool loaded = false;
    bool dirty = false;
    bool backupCurrent = false;  // "prefs.json.bak" holds a state that read correctly this session
    fs::path file;               // empty when there is no data path: nothing can be saved
    std::map<std::string, int> values;
    std::map<std::string, Json> others;  // members that are not whole numbers, written back as they were
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Whole numbers count however they are written (1, 1.0, 1e3); beyond the range of int they stop at its
// limits, as the counters that wrote them do.
std::optional<int> ToInt(const Json& value) {
    // Unsigned comes first because is_number_integer is also true for unsigned values. The cap
    // keeps values above the signed 64-bit maximum from turning negative in the cast.
    if (value.is_number_unsigned())
        return SaturateToInt(static_cast<std::int64_t>(
            std::min<std::uint64_t>(value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max())));
    if (value.is_number_integer()) return SaturateToInt(value.get<std::int64_t>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2.5 differs from its floor, 2, so it gives no number and Read keeps it among the others.
        if (!std::isfinite(number) || std::floor(number) != number) return std::nullopt;
        // Converting a double outside the 64-bit range is undefined, so it is clamped first. 1e18
        // fits in 64 bits yet lies far beyond int, so 1e300 still ends at the int maximum.
        return SaturateToInt(static_cast<std::int64_t>(std::clamp(number, -1e18, 1e18)));
    }
    return std::nullopt;
}

// The check given to ReadWithBackup. Members of any type pass; only text that is no JSON object,
// or breaks the limits, sends the load to the backup.
std::string ProblemOf(const std::string& text) {
    std::string problem;
    const std::optional<Json> doc = TryParseBoundedJson(text, &problem);
    if (!doc) return problem;
    if (!doc->is_object()) return "is not a JSON object";
    return {};
}

// Expects text that ProblemOf has accepted, so the second parse does not throw and the items are
// members of an object.
void Read(PrefsState& state, const std::string& text) {
    const Json doc = ParseBoundedJson(text);
    for (const auto& [key, value] : doc.items()) {
        if (const std::optional<int> number = ToInt(value)) {
            state.values[key] = *number;
        } else {
            state.others[key] = value;
            Log::Error("PlayerPrefs: \"{}\" in {} is not a whole number; kept as it is", key,
                       state.file.string());
        }
    }
}

void Load(PrefsState& state) {
    state = PrefsState{};
    // Set before the path is looked up, so a load without a data path is not repeated on each
    // call; a path set later is picked up only after Reload.
    state.loaded = true;
    const fs::path& dir = Paths::persistentDataPath();
    if (dir.empty()) {
        Log::Error(
            "PlayerPrefs: no persistent data path (Paths::Init not called); preferences cannot be saved");
        return;
    }
    state.file = dir / "prefs.json";

    const StoredDocument stored = ReadWithBackup(state.file, ProblemOf);
    if (!stored.backupProblem.empty()) {
        Log::Error("PlayerPrefs: the last good copy {} {}; kept as {}", BackupPath(state.file).string(),
                   stored.backupProblem, stored.backupKeptAs.string());
    }
    if (stored.from == StoredDocument::From::File) {
        Read(state, stored.text);
        // The text has just been read and checked, so it becomes the last good copy. If that
        // fails, the flag stays false and the next successful Write tries again.
        state.backupCurrent = RefreshBackup(state.file, stored.text);
        return;
    }
    // Dirty stays false here, so merely reading preferences on a first run creates no file.
    if (stored.problem.empty() && stored.from == StoredDocument::From::Nothing) return;  // first run
    const std::string kept = stored.keptAs.empty() ? "" : fmt::format("; kept as {}", stored.keptAs.string());
    if (stored.from == StoredDocument::From::Backup) {
        Log::Error("PlayerPrefs: {} {}{}; restored from the last good copy", state.file.string(),
                   stored.problem, kept);
        Read(state, stored.text);
        // The values came from the copy itself, so the Write that follows need not refresh it.
        state.backupCurrent = true;
    } else {
        Log::Error("PlayerPrefs: {} {}{}; starting with empty preferences", state.file.string(),
                   stored.problem, kept);
    }
    // The damaged file is replaced at once, or the next start would keep it aside again.
    state.dirty = true;
}

bool Write(PrefsState& state);

PrefsState& Loaded() {
    PrefsState& state = State();
    if (!state.loaded) {
        Load(state);
        // Reached right after a load that fell back or started empty. If this write fails, dirty
        // stays set for the next attempt.
        if (state.dirty) Write(state);
    }
    return state;
}

bool Write(PrefsState& state) {
    if (state.file.empty()) {
        Log::Error("PlayerPrefs: cannot save: no persistent data path");
        return false;
    }
    // Starting from the map makes the document an object even with no members, so cleared
    // preferences are saved as {} and pass ProblemOf on the next start.
    Json doc(state.others);
    for (const auto& [key, value] : state.values) doc[key] = value;
    const std::string text = doc.dump(2) + "\n";
    if (!WriteFileAtomic(state.file, text)) {
        Log::Error(
            "PlayerPrefs: could not save {}; keeping the values in memory and trying again on the next "
            "change and at quit",
            state.file.string());
        return false;
    }
    // The save counts as done before the copy is attempted, so a failed copy does not make it
    // fail. Once the copy is current, later saves in the session leave it alone.
    state.dirty = false;
    // A file made this session gets its first good copy at once.
    if (!state.backupCurrent) state.backupCurrent = RefreshBackup(state.file, text);
    return true;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const PrefsState& state = Loaded();
    const auto it = state.values.find(key);
    // A key whose member is not a whole number is not in values, so it yields the default too.
    return it == state.values.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    PrefsState& state = Loaded();
    // A text stored under this key is replaced by the number. Marking dirty here records the
    // removal.
    if (state.others.erase(key) > 0) state.dirty = true;
    const auto [it, inserted] = state.values.try_emplace(key, value);
    if (!inserted) {
        // The same value returns early only when nothing is unsaved; after a failed save, setting
        // it again retries the write.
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
    // The sum makes both erases run, where a short-circuiting "or" could skip the second.
    if (state.values.erase(key) + state.others.erase(key) > 0) state.dirty = true;
    // An absent key still triggers a save if an earlier change is waiting to be written.
    if (state.dirty) Save();
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = Loaded();
    if (!state.values.empty() || !state.others.empty()) state.dirty = true;
    state.values.clear();
    state.others.clear();
    if (state.dirty) Save();
}

bool PlayerPrefs::Save() {
    PrefsState& state = Loaded();
    return !state.dirty || Write(state);
}

bool PlayerPrefs::HasUnsavedChanges() {
    // Uses State rather than Loaded, so asking does not cause the file to be read.
    const PrefsState& state = State();
    return state.loaded && state.dirty;
}

void PlayerPrefs::Reload() {
    PrefsState& state = State();
    if (state.loaded && state.dirty) {
        Log::Error("PlayerPrefs: dropping unsaved preferences ({} values) that could not be written to {}",
                   state.values.size(), state.file.string());
    }
    // Clearing loaded along with the values makes the next access run Load again, with the data
    // path as it is then.
    state = PrefsState{};
}

}  // namespace engine
