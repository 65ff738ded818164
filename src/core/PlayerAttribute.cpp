/*
 * Merges a level result into its stored record, and checks and writes the text of the progress
 * file.
 */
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
        // The parsed value is dropped: this runs so that a member of the wrong type throws and is
        // reported below.
        ParseDocument<PlayerAttribute>(text, "progress");
        return {};
    } catch (const DocumentError& error) {
        // Cuts the document's name and the two characters after it off the message; for "progress"
        // that is 8 + 2 = 10.
        return std::string(error.what()).substr(error.document().size() + 2);
    }
}

std::string ToJson(const PlayerAttribute& attribute) {
    return DocumentValue(attribute).dump();
}

}  // namespace game
