#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/DocumentReader.h"

namespace game {

/// The player's progress in one level.
struct PlayerLevel {
    int LevelID = 0;
    bool Unlocked = false;
    int Stars = 0;
    int Scores = 0;
    int BestScore = 0;

    PlayerLevel() = default;
    PlayerLevel(int levelID, bool unlocked, int stars, int scores, int bestScore)
        : LevelID(levelID), Unlocked(unlocked), Stars(stars), Scores(scores), BestScore(bestScore) {}

    PlayerLevel GetClone() const { return *this; }
    /// Takes `src.Unlocked`; with `ImprovedOnly`, also the larger of each of stars, scores and best score.
    void UpdateValuesFrom(const PlayerLevel& src, bool ImprovedOnly);

    friend bool operator==(const PlayerLevel&, const PlayerLevel&) = default;
};

/// The player data: boosters (currencies and ability counts, -1 for a locked ability) and level progress.
struct PlayerAttribute {
    /// The layout of the file: 0 for files written before it was recorded.
    int Version = 0;
    std::map<std::string, int> Boosters;
    std::vector<PlayerLevel> PlayerLevels;
    /// The running total of completed levels' scores that the leaderboard is given, kept with the records it
    /// counts; absent in files written before it was kept here (the "Score" preference held it alone).
    std::optional<int> RunningTotal;
};

DOCUMENT_FIELDS(PlayerLevel, LevelID, Unlocked, Stars, Scores, BestScore)
DOCUMENT_FIELDS(PlayerAttribute, Version, Boosters, PlayerLevels, RunningTotal)

/// Why a progress file's text cannot serve (not JSON, no levels, a level without its number, no boosters, a
/// member of the wrong type), or empty when it can.
std::string ProgressProblem(const std::string& text);

/// The player data as one line of JSON, every member written.
std::string ToJson(const PlayerAttribute& attribute);

}  // namespace game
