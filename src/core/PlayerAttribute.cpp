#include "core/PlayerAttribute.h"

#include <algorithm>

namespace game {

void PlayerLevel::UpdateValuesFrom(const PlayerLevel& src, bool ImprovedOnly) {
    Unlocked = src.Unlocked;
    if (!ImprovedOnly) return;
    Stars = std::max(Stars, src.Stars);
    Scores = std::max(Scores, src.Scores);
    BestScore = std::max(BestScore, src.BestScore);
}

void ReadRecord(const DocumentReader& r, PlayerLevel& d) {
    r.Read("LevelID", d.LevelID);
    r.Read("Unlocked", d.Unlocked);
    r.Read("Stars", d.Stars);
    r.Read("Scores", d.Scores);
    r.Read("BestScore", d.BestScore);
}

void ReadRecord(const DocumentReader& r, PlayerAttribute& d) {
    r.Read("Version", d.Version);
    r.Read("Boosters", d.Boosters);
    r.Read("PlayerLevels", d.PlayerLevels);
}

std::string ProgressProblem(const std::string& text) {
    try {
        const nlohmann::json root = ParseJson(text, "progress");
        if (!root.is_object()) return "the document must be one JSON object";
        const auto levels = root.find("PlayerLevels");
        if (levels == root.end() || !levels->is_array() || levels->empty()) return "it holds no levels";
        for (const auto& level : *levels)
            if (!level.is_object() || !level.contains("LevelID")) return "a level has no 'LevelID'";
        const auto boosters = root.find("Boosters");
        if (boosters == root.end() || !boosters->is_object()) return "it holds no boosters";
        ParseDocument<PlayerAttribute>(text, "progress");
        return {};
    } catch (const DocumentError& error) {
        return std::string(error.what()).substr(error.document().size() + 2);
    }
}

std::string ToJson(const PlayerAttribute& attribute) {
    nlohmann::json levels = nlohmann::json::array();
    for (const PlayerLevel& level : attribute.PlayerLevels) {
        levels.push_back({{"LevelID", level.LevelID},
                          {"Unlocked", level.Unlocked},
                          {"Stars", level.Stars},
                          {"Scores", level.Scores},
                          {"BestScore", level.BestScore}});
    }
    nlohmann::json root{
        {"Version", attribute.Version}, {"Boosters", attribute.Boosters}, {"PlayerLevels", levels}};
    return root.dump();
}

}  // namespace game
