/*
 * Measures how hard levels are by playing each of them with several seeds in forked worker
 * processes and condensing the results into a table. ReportDifficulty checks the design data and
 * the level range, queues one Job per level and seed, and keeps at most ReportWorkers() of them
 * running. Start forks a worker whose stdout is a pipe; once the worker has exited, the parent
 * parses the result line from that pipe. The results gather by level, pass through SummarizeLevel
 * and end in FormatDifficultyTable. After the first failure no further worker starts, those still
 * running are waited for, and no table is printed.
 */
#include "app/DifficultyReport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "core/DocumentReader.h"
#include "core/GameData.h"
#include "engine/os/Os.h"
#include "engine/scene/Resources.h"

namespace app {

namespace {

// Takes its own copy because it sorts. An even count averages the two middle values: {3, 1, 2, 10}
// gives (2 + 3) / 2 = 2.5. The -1 for an empty list is a marker that SummarizeLevel relies on.
double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One run in a worker process: the autoplay of one level with one seed.
struct Job {
    int level = 0;
    std::uint64_t seed = 0;
    // Set by Start in the parent; waitpid's answer is matched against it.
    pid_t pid = -1;
    int output = -1;  // read end of the worker's stdout
    int errors = -1;  // a file that takes the worker's error lines
};

// The last line a worker left in its error file, the message of it when it is a log line: why it failed.
std::string LastLine(int fd) {
    // The worker wrote through a descriptor inherited over fork, which shares its file offset with
    // this one, so reading must first go back to the start.
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::string line = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    // A log line's message, without its time and level: "[12:00:00.000] [error] Cannot start: ...".
    if (line.starts_with('[')) {
        // In the example above, "] [" is found at 13, the search for "] " goes on from 16 and
        // stops at 21, and erasing 23 characters leaves "Cannot start: ...". If either mark is
        // missing, the line stays whole.
        const auto level = line.find("] [");
        const auto message = level == std::string::npos ? level : line.find("] ", level + 3);
        if (message != std::string::npos) line.erase(0, message + 2);
    }
    return line;
}

// Reads until end of file, which comes only when no process holds the pipe's write end any more.
// An interrupted read is retried; any other error returns what has arrived so far.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return text;
        }
    }
}

// A worker is a fork of this process before any runtime exists: it plays its run as `--autoplay` would
// and prints the run's line into a pipe. Its error lines go to a file of its own (read only when it fails),
// so that only the parent's progress reaches stderr.
bool Start(Job& job, const Options& options, const std::function<int(const Options&)>& runGame) {
    std::string errorsName = (std::filesystem::temp_directory_path() / "grumpel-report-XXXXXX").string();
    // mkstemp writes the final name over the X's, so it needs a writable string, and unlink then
    // uses that name.
    job.errors = ::mkstemp(errorsName.data());
    if (job.errors < 0) return false;
    ::unlink(errorsName.c_str());  // gone with its last descriptor
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ::close(job.errors);
        return false;
    }
    // Text still buffered here would be copied into the child and written a second time, on stdout
    // into the result pipe.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::close(job.errors);
        return false;
    }
    if (pid == 0) {
        ::close(pipeEnds[0]);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[1]);
        ::dup2(job.errors, STDERR_FILENO);
        ::close(job.errors);
        // Starts from the caller's options so that the player model and its noise carry over; only
        // what makes this a single headless run of one level is replaced.
        Options run = options;
        run.reportDifficulty = false;
        run.autoplay = true;
        run.headless = true;
        // The autoplay refuses a level that the progress still locks, and then there would be no
        // result to count.
        run.unlockAll = true;
        run.levels = {job.level, job.level};
        run.seed = job.seed;
        run.logLevel = engine::LogLevel::Error;
        // A level has no clock; the report waits for a result far longer than a player would.
        run.levelTimeLimit = 300;
        const int code = runGame(run);
        // _exit does not flush stdio, so without this the result line could be lost in the buffer.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(code);
    }
    ::close(pipeEnds[1]);
    // The parent's write end is closed by now, so later workers do not inherit it and ReadAll
    // meets the end of file once this worker is gone.
    job.pid = pid;
    job.output = pipeEnds[0];
    return true;
}

class Progress {
  public:
    explicit Progress(int total) : total_(total), tty_(::isatty(STDERR_FILENO)) {}
    void Show(int done, int level, int workers) {
        // A terminal sees one line that moves; a log gets a line at every tenth of the way.
        const int tenth = done * 10 / std::max(total_, 1);
        // With 50 runs, a log gets a line at run 1 (shownTenth_ starts at -1), then at 5, 10 and
        // so on; the last run is shown in any case.
        if (!tty_ && tenth == shownTenth_ && done != total_) return;
        shownTenth_ = tenth;
        std::fprintf(stderr, "%sdifficulty: %d/%d runs, level %d, %d workers%s", tty_ ? "\r" : "", done,
                     total_, level, workers, tty_ ? "" : "\n");
        std::fflush(stderr);
    }
    void End() {
        if (tty_) std::fputc('\n', stderr);
    }

  private:
    int total_;
    bool tty_;
    int shownTenth_ = -1;
};

}  // namespace

// Lost and timed-out runs count toward the score, the food taken and the number of runs, but only
// won runs feed the stars and the time to win. Four runs with wins after 20, 30 and 50 seconds
// give a win rate of 75 and a median of 30 seconds. The order of the runs does not matter.
LevelDifficulty SummarizeLevel(int level, std::string world, const std::vector<AutoPlayer::Result>& runs) {
    LevelDifficulty d;
    d.level = level;
    d.world = std::move(world);
    d.runs = static_cast<int>(runs.size());
    std::vector<double> scores, winSeconds;
    long long taken = 0;
    for (const auto& r : runs) {
        scores.push_back(static_cast<double>(r.score));
        taken += r.taken;
        if (r.result != "won") continue;
        ++d.wins;
        winSeconds.push_back(r.simSeconds);
        // The star count was parsed from a worker's text, so it is clamped to the four slots of
        // the array.
        ++d.stars[std::clamp(r.stars, 0, 3)];
    }
    d.medianScore = Median(scores);
    // Without runs the score shows as 0, while medianSecondsToWin keeps its -1 to tell the table
    // that nothing was won.
    if (d.medianScore < 0) d.medianScore = 0;
    d.medianSecondsToWin = Median(winSeconds);
    d.takenPerRun = d.runs ? static_cast<double>(taken) / d.runs : 0;
    return d;
}

// Any format other than "csv" gives markdown. Wins with no stars count in the win rate but have no
// column of their own.
std::string FormatDifficultyTable(const std::vector<LevelDifficulty>& levels, const std::string& format) {
    const bool csv = format == "csv";
    std::string out = csv ? "level,world,runs,win_rate,median_score,median_seconds_to_win,stars_1,stars_2,"
                            "stars_3,taken_per_run\n"
                          : "| level | world | win rate | median score | median s to win | stars 1/2/3 | "
                            "taken per run |\n|---:|---|---:|---:|---:|:---:|---:|\n";
    for (const auto& d : levels) {
        // A level never won gets an empty field in CSV and a dash in markdown, not the -1 marker.
        const bool won = d.medianSecondsToWin >= 0;
        if (csv) {
            out += fmt::format("{},{},{},{:.1f},{:.0f},{},{},{},{},{:.2f}\n", d.level, d.world, d.runs,
                               d.winRate(), d.medianScore,
                               won ? fmt::format("{:.1f}", d.medianSecondsToWin) : "", d.stars[1], d.stars[2],
                               d.stars[3], d.takenPerRun);
        } else {
            out += fmt::format("| {} | {} | {:.0f} % | {:.0f} | {} | {} / {} / {} | {:.1f} |\n", d.level,
                               d.world, d.winRate(), d.medianScore,
                               won ? fmt::format("{:.1f}", d.medianSecondsToWin) : "-", d.stars[1],
                               d.stars[2], d.stars[3], d.takenPerRun);
        }
    }
    return out;
}

int ReportWorkers() {
    return static_cast<int>(engine::os::UsableProcessors());
}

// Returns 1 for missing or unreadable design data or a failed run, and 2 for a range with a level
// the data lacks; both the data and the range are checked before any worker is forked.
int ReportDifficulty(const Options& options, const std::function<int(const Options&)>& runGame) {
    const auto text = engine::Resources::LoadText("Data/GameData");
    if (!text) {
        std::fprintf(stderr, "grumpel: report: the design data \"Data/GameData\" is missing\n");
        return 1;
    }
    game::GameData design;
    try {
        design = game::ParseDocument<game::GameData>(text->text, "Data/GameData");
    } catch (const game::DocumentError& e) {
        std::fprintf(stderr, "grumpel: report: %s\n", e.what());
        return 1;
    }
    std::pair<int, int> range = options.levels;
    if (!options.levelsGiven) {
        if (design.LevelInfos.empty()) {
            std::fprintf(stderr, "grumpel: report: the design data has no levels\n");
            return 1;
        }
        // The levels need not be sorted by key, so the range is the smallest to the largest. A gap
        // fails the check below: keys 1, 2 and 4 give the range 1 to 4, and level 3 is missing.
        range = {design.LevelInfos.front().Key, design.LevelInfos.front().Key};
        for (const auto& level : design.LevelInfos)
            range = {std::min(range.first, level.Key), std::max(range.second, level.Key)};
    }
    if (const std::string problem = MissingLevelProblem(design, "--levels", range.first, range.second);
        !problem.empty()) {
        std::fprintf(stderr, "grumpel: %s\n", problem.c_str());
        return 2;
    }

    // Each level gets the same seeds, which keeps the rows comparable: --seed 7 with three seeds
    // per level plays 7, 8 and 9.
    const std::uint64_t firstSeed = options.seed.value_or(1);
    std::vector<Job> pending;
    for (int level = range.first; level <= range.second; ++level)
        for (int i = 0; i < options.reportSeeds; ++i) pending.push_back({level, firstSeed + i});
    std::reverse(pending.begin(), pending.end());  // taken from the back: level by level, seed by seed

    const int workers = ReportWorkers();
    Progress progress(static_cast<int>(pending.size()));
    // Keyed by process id because workers finish in any order.
    std::map<pid_t, Job> running;
    std::map<int, std::vector<AutoPlayer::Result>> results;
    std::string failure;
    int done = 0;
    const auto started = std::chrono::steady_clock::now();
    while (!pending.empty() || !running.empty()) {
        // Fills every free slot before waiting. Once a failure is recorded nothing new starts, but
        // the loop goes on collecting the workers already running.
        while (failure.empty() && !pending.empty() && static_cast<int>(running.size()) < workers) {
            Job job = pending.back();
            pending.pop_back();
            if (!Start(job, options, runGame)) {
                failure = fmt::format("cannot start a worker: {}", std::strerror(errno));
                break;
            }
            running.emplace(job.pid, job);
        }
        // Reached after a failure with jobs still pending; waiting now would find no child.
        if (running.empty()) break;
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            failure = fmt::format("lost the workers: {}", std::strerror(errno));
            break;
        }
        const auto found = running.find(pid);
        // A child that is not one of the jobs is ignored.
        if (found == running.end()) continue;
        Job job = found->second;
        running.erase(found);
        // Each worker prints one short line, well inside a pipe's buffer, so it never waits for us to read.
        const std::string output = ReadAll(job.output);
        ::close(job.output);
        const std::string why = LastLine(job.errors);
        ::close(job.errors);
        // Anything the worker printed before the result line is skipped. If no newline follows,
        // the length becomes huge and substr stops at the end of the text.
        const auto line = output.find("level=");
        const auto result =
            line == std::string::npos
                ? std::nullopt
                : AutoPlayer::Result::Parse(output.substr(line, output.find('\n', line) - line));
        // A signal, a nonzero exit code and an unreadable result line all count as a failed run.
        // Only the first is reported, with a command that repeats that run, including the human
        // model's noise when it was in use.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !result) {
            if (failure.empty())
                failure = fmt::format(
                    "the run of level {} with seed {} failed ({}{}{}); replay it with: grumpel "
                    "--headless --autoplay --unlock-all --levels {} --seed {}{}",
                    job.level, job.seed,
                    WIFEXITED(status) ? fmt::format("exit code {}", WEXITSTATUS(status))
                                      : "killed by a signal",
                    why.empty() ? "" : ": ", why, job.level, job.seed,
                    options.player == "human" ? fmt::format(" --player human --flick-noise {:g},{:g}",
                                                            options.flickAngle, options.flickLength)
                                              : "");
            continue;
        }
        results[job.level].push_back(*result);
        progress.Show(++done, job.level, workers);
    }
    progress.End();
    // One failed run discards the whole table, so no row rests on fewer runs than its neighbours.
    if (!failure.empty()) {
        std::fprintf(stderr, "grumpel: report: %s\n", failure.c_str());
        return 1;
    }
    std::vector<LevelDifficulty> table;
    for (int level = range.first; level <= range.second; ++level) {
        const auto* info = design.FindLevel(level);
        table.push_back(SummarizeLevel(level, info ? info->Scene : "", results[level]));
    }
    // Only the table goes to stdout; progress, timing and errors go to stderr, so the output can
    // be redirected to a file as it is.
    std::fputs(FormatDifficultyTable(table, options.reportFormat).c_str(), stdout);
    std::fprintf(stderr, "difficulty: %d runs in %.1f s\n", done,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return 0;
}

}  // namespace app
