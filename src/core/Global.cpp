#include "core/Global.h"

#include <algorithm>
#include <limits>

#include "engine/Runtime.h"
#include "engine/log/Log.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"

namespace game {

namespace {
std::optional<PlayerAttribute> TryParse(const std::string& text, const std::string& name,
                                        std::string* problem) {
    try {
        return ParseDocument<PlayerAttribute>(text, name);
    } catch (const DocumentError& error) {
        if (problem) *problem = error.what();
        return std::nullopt;
    }
}
}  // namespace

std::string Global::PlayerDataFilePath() {
    return engine::Paths::persistentDataPath().string() + "/PlayerData.JSON";
}

std::string Global::FoodTransitionDataFilePath() {
    return engine::Paths::persistentDataPath().string() + "/FoodTransition.JSON";
}

std::string Global::LastGoodCopyPath() {
    return PlayerDataFilePath() + ".bak";
}

void Global::Unload() {
    playerAttributes.reset();
}

PlayerAttribute& Global::Data() {
    LoadPlayerAttributes();
    return *playerAttributes;
}

void Global::LoadPlayerAttributes() {
    if (playerAttributes) return;
    engine::Runtime::AddShutdownHook(&Global::Unload);
    const std::string path = PlayerDataFilePath();

    if (engine::FileExists(path)) {
        std::string problem = "the file cannot be read";
        if (auto text = engine::ReadFile(path)) {
            if (auto parsed = TryParse(*text, path, &problem)) {
                playerAttributes = std::move(parsed);
                engine::WriteFileAtomic(LastGoodCopyPath(), *text);
                return;
            }
        }
        // Never delete what may be the player's only record of progress: keep it for a person to look at.
        const auto aside = engine::MoveAside(path);
        engine::Log::Error("Player data unreadable ({}); kept as '{}'", problem,
                           aside.empty() ? path : aside.string());
        if (auto backup = engine::ReadFile(LastGoodCopyPath())) {
            if (auto parsed = TryParse(*backup, LastGoodCopyPath(), nullptr)) {
                engine::Log::Error("Player data restored from the last good copy '{}'", LastGoodCopyPath());
                playerAttributes = std::move(parsed);
                SavePlayerAttributes(*backup);
                return;
            }
        }
        engine::Log::Error("Player data starts again from the packed initial data");
    }

    // First run (or nothing good left): the packed initial data, copied unchanged.
    auto packed = LoadAsset<engine::TextAsset>(PlayerDataResourcePath);
    if (!packed) throw DocumentError(PlayerDataResourcePath, "missing from the game's assets");
    playerAttributes = ParseDocument<PlayerAttribute>(packed.text, PlayerDataResourcePath);
    SavePlayerAttributes(packed.text);
}

void Global::SavePlayerAttributes(std::optional<std::string> playerJSON) {
    const std::string text = playerJSON ? *playerJSON : ToJson(*playerAttributes);
    // A failed write is logged by the writer; the data stays in memory and the next save tries again.
    if (!engine::WriteFileAtomic(PlayerDataFilePath(), text))
        engine::Log::Error("Player data not saved; progress is kept in memory until the next save");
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

PlayerLevel* Global::GetUnlockedLevel() {
    auto& levels = Data().PlayerLevels;
    auto it = std::find_if(levels.begin(), levels.end(), [](const PlayerLevel& l) { return l.Unlocked; });
    return it == levels.end() ? nullptr : &*it;
}

void Global::SetPlayerLevel(const PlayerLevel& arglvl, bool ImprovedOnly) {
    PlayerLevel* stored = GetPlayerLevel(arglvl.LevelID);
    if (!stored) {
        engine::Log::Error("SetPlayerLevel: no stored record for level {}", arglvl.LevelID);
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
