#include "core/Global.h"

#include <algorithm>
#include <limits>

#include "core/GameData.h"
#include "engine/Runtime.h"
#include "engine/Saturating.h"
#include "engine/log/Log.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

using engine::Log;

namespace {

std::optional<PlayerAttribute> ParseOrNone(const std::string& text, const std::string& name) {
    try {
        return ParseDocument<PlayerAttribute>(text, name);
    } catch (const DocumentError&) {
        return std::nullopt;
    }
}

bool Completed(const PlayerLevel& level) {
    return level.Scores > 0 || level.BestScore > 0 || level.Stars > 0;
}

/// The level numbers of the packed design data, in level-selection order (none when it cannot be read: the
/// game manager then stops start-up and says why).
std::vector<int> DesignLevelKeys() {
    std::vector<int> keys;
    auto text = Global::LoadAsset<engine::TextAsset>("Data/GameData");
    if (!text) return keys;
    try {
        for (const auto& level : ParseDocument<GameData>(text.text, "Data/GameData").LevelInfos)
            keys.push_back(level.Key);
    } catch (const DocumentError&) {
        keys.clear();
    }
    return keys;
}

// Brings stored progress in line with the design data without losing anything: every designed level gets a
// record (locked, unless the level before it is completed), in design order; records of levels that are no
// longer designed are kept after them; boosters that the packed data adds come in at their packed value.
bool Reconcile(PlayerAttribute& data, const PlayerAttribute* packed, const std::vector<int>& design) {
    bool changed = false;
    if (data.Version < Global::PlayerDataVersion) {
        data.Version = Global::PlayerDataVersion;
        changed = true;
    }
    if (packed)
        for (const auto& [key, count] : packed->Boosters)
            changed |= data.Boosters.try_emplace(key, count).second;

    std::vector<PlayerLevel> ordered;
    std::vector<bool> used(data.PlayerLevels.size(), false);
    for (const int key : design) {
        std::size_t i = 0;
        while (i < used.size() && (used[i] || data.PlayerLevels[i].LevelID != key)) ++i;
        if (i < used.size()) {
            used[i] = true;
            ordered.push_back(data.PlayerLevels[i]);
            continue;
        }
        PlayerLevel fresh(key, false, 0, 0, 0);
        const PlayerLevel* initial = nullptr;
        if (packed)
            for (const PlayerLevel& level : packed->PlayerLevels)
                if (level.LevelID == key && !initial) initial = &level;
        if (ordered.empty())
            fresh.Unlocked = initial ? initial->Unlocked : true;
        else
            fresh.Unlocked = (initial && initial->Unlocked) || Completed(ordered.back());
        ordered.push_back(fresh);
    }
    for (std::size_t i = 0; i < used.size(); ++i)
        if (!used[i]) ordered.push_back(data.PlayerLevels[i]);
    if (ordered != data.PlayerLevels) {
        data.PlayerLevels = std::move(ordered);
        changed = true;
    }
    return changed;
}

}  // namespace

std::string Global::PlayerDataFilePath() {
    return engine::Paths::persistentDataPath().string() + "/PlayerData.JSON";
}

std::string Global::LastGoodCopyPath() {
    return PlayerDataFilePath() + ".bak";
}

void Global::Unload() {
    playerAttributes.reset();
    saveHolds = 0;
    savePending = false;
    unsaved = false;
}

void Global::OnShutdown() {
    if (playerAttributes && (unsaved || savePending)) {
        saveHolds = 0;
        SavePlayerAttributes();
        lostAtQuit = unsaved;
        if (unsaved)
            Log::Error("Player data could not be saved at quit; the changes since the last save are lost");
        else
            MirrorRunningTotal();
    }
    Unload();
}

bool Global::HasUnsavedProgress() {
    return unsaved;
}

bool Global::ProgressLostAtQuit() {
    return lostAtQuit;
}

int Global::GetRunningTotal() {
    // A total that an older game wrapped round below 0 starts again from 0.
    const PlayerAttribute& data = Data();
    return data.RunningTotal ? std::max(0, *data.RunningTotal)
                             : std::max(0, engine::PlayerPrefs::GetInt("Score"));
}

void Global::AddToRunningTotal(int points) {
    const int total = engine::SaturatingAdd(GetRunningTotal(), points);
    Data().RunningTotal = total;
    SavePlayerAttributes();
}

void Global::MirrorRunningTotal() {
    if (!playerAttributes || !playerAttributes->RunningTotal || unsaved || savePending) return;
    const int total = std::max(0, *playerAttributes->RunningTotal);
    if (!engine::PlayerPrefs::HasKey("Score") || engine::PlayerPrefs::GetInt("Score") != total)
        engine::PlayerPrefs::SetInt("Score", total);
}

Global::SaveScope::SaveScope() {
    ++saveHolds;
}

Global::SaveScope::~SaveScope() {
    if (--saveHolds > 0 || !savePending) return;
    savePending = false;
    if (playerAttributes) SavePlayerAttributes();
}

PlayerAttribute& Global::Data() {
    LoadPlayerAttributes();
    return *playerAttributes;
}

void Global::LoadPlayerAttributes() {
    if (playerAttributes) return;
    engine::Runtime::AddShutdownHook(&Global::OnShutdown);
    lostAtQuit = false;
    const std::string path = PlayerDataFilePath();
    const engine::StoredDocument stored = engine::ReadWithBackup(path, ProgressProblem);

    auto packedText = LoadAsset<engine::TextAsset>(PlayerDataResourcePath);
    std::optional<PlayerAttribute> packed;
    if (packedText) packed = ParseOrNone(packedText.text, PlayerDataResourcePath);

    std::string text = stored.text;
    // One line for a damaged file: what was wrong, where it is kept, what took its place.
    std::string report;
    if (!stored.problem.empty()) {
        report = stored.problem == "is missing"
                     ? fmt::format("Player data missing ('{}')", path)
                     : fmt::format("Player data unreadable ('{}': {}); kept as '{}'", path, stored.problem,
                                   stored.keptAs.empty() ? path : stored.keptAs.string());
    }
    if (!stored.backupProblem.empty()) {
        report +=
            fmt::format("{}the last good copy {} (kept as '{}')", report.empty() ? "Player data: " : "; ",
                        stored.backupProblem, stored.backupKeptAs.string());
    }
    if (stored.from == engine::StoredDocument::From::Backup) {
        report += fmt::format("; restored from the last good copy '{}'", LastGoodCopyPath());
    } else if (stored.from == engine::StoredDocument::From::Nothing) {
        // First run (or nothing good left): the packed initial data.
        if (!packedText) throw DocumentError(PlayerDataResourcePath, "missing from the game's assets");
        if (!packed) ParseDocument<PlayerAttribute>(packedText.text, PlayerDataResourcePath);  // says why
        text = packedText.text;
        if (!report.empty()) report += "; starting again from the packed initial data";
    }
    if (!report.empty()) Log::Error("{}", report);

    playerAttributes = ParseDocument<PlayerAttribute>(text, path);
    const bool changed = Reconcile(*playerAttributes, packed ? &*packed : nullptr, DesignLevelKeys());
    if (changed) text = ToJson(*playerAttributes);
    if (stored.from != engine::StoredDocument::From::File || changed) {
        SavePlayerAttributes(text);
        if (unsaved) return;  // the copy is made only of a file that is on disk
    }
    engine::RefreshBackup(path, text);
    // A quit or a crash between a save and the preference's write leaves the preference behind.
    MirrorRunningTotal();
}

void Global::SavePlayerAttributes(std::optional<std::string> playerJSON) {
    if (saveHolds > 0 && !playerJSON) {
        savePending = true;
        return;
    }
    const std::string text = playerJSON ? *playerJSON : ToJson(*playerAttributes);
    // The writer has logged why; the data stays in memory, and the next change or the quit tries again.
    unsaved = !engine::WriteFileAtomic(PlayerDataFilePath(), text);
    if (unsaved)
        Log::Error(
            "Player data not saved; progress is kept in memory and saved again at the next change or at "
            "quit");
}

PlayerLevel* Global::GetPlayerLevel(int argLevelID) {
    auto& levels = Data().PlayerLevels;
    auto it = std::find_if(levels.begin(), levels.end(),
                           [&](const PlayerLevel& l) { return l.LevelID == argLevelID; });
    return it == levels.end() ? nullptr : &*it;
}

std::vector<PlayerLevel>& Global::GetPlayerLevels() {
    return Data().PlayerLevels;
}

int Global::GetPlayerScore() {
    long long total = 0;
    for (const PlayerLevel& level : Data().PlayerLevels) total += level.Scores;
    // Many best scores near the int limit must not wrap round to a negative total.
    return static_cast<int>(
        std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Global::SetPlayerLevel(const PlayerLevel& arglvl, bool ImprovedOnly) {
    PlayerLevel* stored = GetPlayerLevel(arglvl.LevelID);
    if (!stored) {
        Log::Error("SetPlayerLevel: no stored record for level {}", arglvl.LevelID);
        return;
    }
    stored->UpdateValuesFrom(arglvl, ImprovedOnly);
    SavePlayerAttributes();
}

void Global::SetUnlockNextLevel(const PlayerLevel& arglvl) {
    PlayerLevel* next = GetPlayerLevel(arglvl.LevelID + 1);
    if (!next) return;  // the last level: nothing left to unlock
    next->Unlocked = true;
    SavePlayerAttributes();
}

int Global::GetPlayerBooster(const std::string& key) {
    auto& boosters = Data().Boosters;
    return boosters.try_emplace(key, 0).first->second;
}

void Global::SetPlayerBooster(const std::pair<std::string, int>& kv) {
    Data().Boosters[kv.first] = kv.second;
    SavePlayerAttributes();
}

}  // namespace game
