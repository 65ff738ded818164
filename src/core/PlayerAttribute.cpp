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
