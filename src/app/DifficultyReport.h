#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/Options.h"

namespace app {

/// How one level went over all the seeds it was played with.
struct LevelDifficulty {
    int level = 0;
    std::string world;  // the level's scene
    int runs = 0, wins = 0;
    double medianScore = 0;
    double medianSecondsToWin = -1;  // over the won runs; -1 when none was won
    int stars[4] = {};               // won runs by stars earned, 0 to 3
    double takenPerRun = 0;          // food the animals took, on average
    double winRate() const { return runs ? 100.0 * wins / runs : 0.0; }
};

/// The summary of the autoplay results of one level.
LevelDifficulty SummarizeLevel(int level, std::string world, const std::vector<AutoPlayer::Result>& runs);

/// The table of the report, one row per level, as "csv" or "markdown".
std::string FormatDifficultyTable(const std::vector<LevelDifficulty>& levels, const std::string& format);

/// How many runs may go at once: the processors this process may run on.
int ReportWorkers();

/// `--report-difficulty`: plays each level of the range with seeds 1 to N (from --seed, if given) in worker
/// processes, each a fresh headless autoplay made by `runGame`, shows progress on stderr and prints the
/// table on stdout. Returns the exit code.
int ReportDifficulty(const Options& options, const std::function<int(const Options&)>& runGame);

}  // namespace app
