// The board's throughput and latency on loopback, beside the same work done on its store directly, and what
// verifying a run costs beside playing its level headless. Bounded: a few client counts, two seconds each.
//   board_bench [--seconds S] [--clients 1,4,16] [--no-postgresql]
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BoardClient.h"
#include "BoardProcess.h"
#include "BoardStores.h"
#include "PlayedRuns.h"
#include "Store.h"
#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "content/GameIdentity.h"
#include "engine/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "platform/AdvertisingService.h"
#include "platform/BoardProtocol.h"
#include "replay/BuildId.h"
#include "replay/RunReplayer.h"

namespace {

using Clock = std::chrono::steady_clock;

// One side's result for one client count: `perSecond` is a rate in calls per second, and only the
// two percentiles are in milliseconds. All fields stay zero when no call was made.
struct Figures {
    double perSecond = 0, p50 = 0, p99 = 0;  // milliseconds
    long long failed = 0;
};

// `clients` threads each doing `work` (true: done well) for `seconds`; the rate and latencies of the work.
Figures Measure(int clients, double seconds, const std::function<std::function<bool()>(int)>& makeWork) {
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    // The only value that all the client threads write, hence atomic. Latencies need no lock
    // because each thread appends to its own inner vector and the outer one is never resized.
    std::atomic<long long> failed{0};
    std::vector<std::function<bool()>> works;
    // Each client's work is built here on the calling thread, before the clock starts, so setting
    // it up costs the figures nothing.
    for (int i = 0; i < clients; ++i) works.push_back(makeWork(i));
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    // `i` is captured by value because the loop goes on changing it while the threads run;
    // everything else outlives them, as they are joined below.
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            // The deadline is tested only between calls, so a call begun just before it still runs
            // to its end and is counted. That is why the rate divides by the measured `elapsed`
            // and not by `seconds`.
            while (Clock::now() < end) {
                const auto t = Clock::now();
                // A failed call is counted here and its latency is still recorded below, so the
                // rate and percentiles cover failures too; Row marks such figures.
                if (!works[static_cast<std::size_t>(i)]()) ++failed;
                latencies[static_cast<std::size_t>(i)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t).count());
            }
        });
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    Figures f;
    f.failed = failed;
    // Without samples there is nothing to index, so the zeros are returned with the failure count.
    if (all.empty()) return f;
    f.perSecond = static_cast<double>(all.size()) / elapsed;
    // Percentiles are picked by index from the sorted latencies, without interpolation: of 200
    // samples, p50 is element 100 and p99 is element 198.
    f.p50 = all[all.size() / 2];
    f.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return f;
}

void Row(const char* what, int clients, const Figures& board, const Figures& store) {
    std::printf(
        "%-22s %3d clients: board %8.0f/s p50 %7.2f ms p99 %7.2f ms | store %8.0f/s p50 %7.3f ms p99 %7.3f ms"
        " | store/board %5.1fx%s\n",
        what, clients, board.perSecond, board.p50, board.p99, store.perSecond, store.p50, store.p99,
        board.perSecond > 0 ? store.perSecond / board.perSecond : 0.0,
        board.failed + store.failed ? " (some failed)" : "");
    std::fflush(stdout);
}

// Builds the row that the direct side inserts. Its id is random, so every call gives a distinct
// run of the same device, and it is already "verified", so the reads that follow can rank it
// without a verifier. `record` is expected in Base64, encoded once by the caller, outside the
// timed work.
board::StoredRun RunFor(const std::string& device, const std::string& record) {
    board::StoredRun run;
    run.id = board::RandomHex(16);
    run.device = device;
    run.build = replay::BuildId();
    run.level = 1, run.won = true, run.score = 500, run.stars = 3;
    run.submitted = std::time(nullptr);
    run.status = "verified";
    run.record = record;
    return run;
}

// Measures one kind of database twice: through a board process over HTTP, and through a Store in
// this process. Each side has a database of its own, so neither adds rows to the other's tables. A
// kind whose database has no URL is passed over silently.
void CompareStores(const std::string& kind, double seconds, const std::vector<int>& clientCounts,
                   const std::filesystem::path& dir) {
    const std::string bytes = board_testing::PlayedRun(0).Serialize(), encoded = board::Base64(bytes);
    board_testing::FreshDatabase boardDb(kind, dir / ("board-" + kind)),
        directDb(kind, dir / ("direct-" + kind));
    if (boardDb.url().empty()) return;
    std::filesystem::create_directories(dir / ("board-" + kind));
    std::filesystem::create_directories(dir / ("direct-" + kind));
    board_testing::BoardProcess server;
    // No verifiers are started, so checking runs does not compete with the requests being timed,
    // and the rate limits are set far above what loopback clients reach. The 16 connections match
    // the 16 given to the direct store below.
    if (!server.Start(
            boardDb.url(), dir / (kind + ".key"),
            {"--verifiers", "0", "--connections", "16", "--device-rate", "1e9", "--address-rate", "1e9"})) {
        std::printf("%s: the board did not start\n", kind.c_str());
        return;
    }
    // Declared after the databases, so it is destroyed before them.
    board::Store direct(directDb.url(), 16);
    std::printf("\n%s (%.1f s per figure; the store's side is the same insert or read from this process)\n",
                kind.c_str(), seconds);
    // Rows and devices stay from one client count to the next: with 1, 4 and 16 clients, the last
    // round works on databases that hold 21 devices each.
    for (int clients : clientCounts) {
        // Both vectors are filled before any thread starts and not changed afterwards, so the work
        // can hold references into them. Each thread uses only its own client.
        std::vector<board::BoardClient> devices;
        std::vector<std::string> directDevices;
        for (int i = 0; i < clients; ++i) {
            devices.emplace_back(server.url());
            devices.back().Register("Bench " + std::to_string(i));
            directDevices.push_back(board::RandomHex(16));
            direct.CreateDevice(directDevices.back(), "Bench", std::time(nullptr));
        }
        // Submitting comes first because the reads below need the runs it leaves behind. The
        // returned closure must copy `i`, as the parameter is gone by the time a thread calls it.
        const Figures boardSubmit = Measure(clients, seconds, [&](int i) {
            return [&, i] {
                const int s = devices[static_cast<std::size_t>(i)].Submit(board::RandomHex(16), bytes).status;
                return s == 202;
            };
        });
        const Figures storeSubmit = Measure(clients, seconds, [&](int i) {
            return [&, i] {
                return direct.SubmitRun(RunFor(directDevices[static_cast<std::size_t>(i)], encoded),
                                        board::RandomHex(16), nullptr) == board::Store::Submit::Stored;
            };
        });
        Row("submit a run", clients, boardSubmit, storeSubmit);
        // The board's runs count as verified, as the store's do, so that both boards rank the same rows.
        board::OpenDatabase(boardDb.url())->Execute("UPDATE runs SET status = 'verified'");
        // The reads start only after the status update above, which is itself outside the timing.
        const Figures boardTop = Measure(clients, seconds, [&](int i) {
            return [&, i] {
                return devices[static_cast<std::size_t>(i)].Get("/v1/boards/total?top=10").status == 200;
            };
        });
        const Figures storeTop = Measure(clients, seconds, [&](int) {
            return [&] { return direct.Top(board::BoardKind{}, 10).size() <= 10; };
        });
        Row("read the top 10", clients, boardTop, storeTop);
        const Figures boardAround = Measure(clients, seconds, [&](int i) {
            return [&, i] {
                auto& d = devices[static_cast<std::size_t>(i)];
                return d.Get("/v1/boards/total/around/" + d.device() + "?span=3").status == 200;
            };
        });
        // An empty answer counts as a failure: the device stored its runs in the submit step, so
        // it should find at least itself.
        const Figures storeAround = Measure(clients, seconds, [&](int i) {
            return [&, i] {
                return !direct.Around(board::BoardKind{}, directDevices[static_cast<std::size_t>(i)], 3)
                            .empty();
            };
        });
        Row("read the ranks around", clients, boardAround, storeAround);
    }
    server.Kill();
}

// From the game's start to the end of level 1: the autoplay's own run, headless, in seconds.
double AutoplaySeconds(std::uint64_t seed) {
    // Each call gets a fresh runtime in a folder named after the process id, so benchmarks running
    // side by side do not share saved data.
    engine::RuntimeOptions options = content::GameRuntimeOptions();
    const auto dir =
        std::filesystem::temp_directory_path() / ("board-bench-autoplay-" + std::to_string(::getpid()));
    options.headless = true;
    options.dataDir = dir / "data";
    options.cacheDir = dir / "cache";
    options.configDir = dir / "config";
    options.seed = seed;
    options.logLevel = engine::LogLevel::Error;
    options.logToFile = false;
    // The clock covers starting the runtime, loading the content, playing and shutting down;
    // deleting the folder comes after it stops.
    const auto start = Clock::now();
    engine::Runtime::Init(options);
    platform::AdvertisingService::Use(std::make_shared<platform::NoAdvertising>());
    content::RegisterContent();
    engine::SceneManager::LoadScene(content::kStartupScene);
    {
        // The inner block destroys the player before the runtime it plays in is shut down.
        app::AutoPlayer player(1, 1, seed);
        while (player.BeforeFrame()) engine::Runtime::Step();
    }
    engine::Runtime::Shutdown();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return seconds;
}

// Times replaying a recorded run against autoplaying the same level with the run's seed. The two
// alternate for seven rounds, so a slow spell of the machine touches both, and the medians are
// compared.
void VerifierCost(const std::filesystem::path& dir) {
    const replay::RunRecord& run = board_testing::PlayedRun(0);
    std::vector<double> replays, autoplays;
    for (int round = 0; round < 7; ++round) {
        const auto verdict = replay::RunReplayer::Replay(run, replay::BuildId(), dir);
        // A replay that diverges did not do the work being priced, so the whole comparison is
        // dropped rather than averaged in.
        if (!verdict.matches) {
            std::printf("the replay did not match: %s\n", verdict.problem.c_str());
            return;
        }
        replays.push_back(verdict.wallSeconds);
        autoplays.push_back(AutoplaySeconds(run.seed));
    }
    std::sort(replays.begin(), replays.end());
    std::sort(autoplays.begin(), autoplays.end());
    const double replay = replays[replays.size() / 2], autoplay = autoplays[autoplays.size() / 2];
    // Frames become seconds at 60 a second: a run ending at frame 3600 is 60 s of play, and if its
    // replay takes 0.5 s, one core replays 120 s of play a second and so keeps up with 120
    // players.
    const double played = run.claim.endFrame / 60.0;
    std::printf(
        "\nverifying a run of level 1 (%u frames, %.1f s of play from the game's start, %zu bytes):\n"
        "  replay %.1f ms (median of %zu, %.1f to %.1f) vs the level's own headless autoplay %.1f ms"
        " (%.1f to %.1f): %.2fx\n"
        "  one verifier core replays %.0f s of play a second: about %.0f players playing without pause\n",
        run.claim.endFrame, played, run.Serialize().size(), replay * 1e3, replays.size(),
        replays.front() * 1e3, replays.back() * 1e3, autoplay * 1e3, autoplays.front() * 1e3,
        autoplays.back() * 1e3, replay / autoplay, played / replay, played / replay);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 2;
    std::vector<int> clients = {1, 4, 16};
    bool postgres = true;
    for (int i = 1; i < argc; ++i) {
        // An option given last without its value fails this test and ends in the usage message
        // with exit code 2.
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            // Text that is not a number reads as 0 and is raised to 0.2 s.
            seconds = std::clamp(std::atof(argv[++i]), 0.2, 30.0);
        } else if (!std::strcmp(argv[i], "--clients") && i + 1 < argc) {
            clients.clear();
            // Reads a number, then jumps past the next comma or to the end of the text. Each count
            // is held within 1 to 64, so "0,8,200" gives 1, 8 and 64, and a trailing comma adds
            // nothing.
            for (const char* p = argv[++i]; *p;) {
                clients.push_back(std::clamp(std::atoi(p), 1, 64));
                p = std::strchr(p, ',') ? std::strchr(p, ',') + 1 : p + std::strlen(p);
            }
        } else if (!std::strcmp(argv[i], "--no-postgresql")) {
            postgres = false;
        } else {
            std::fprintf(stderr, "usage: board_bench [--seconds S] [--clients 1,4,16] [--no-postgresql]\n");
            return 2;
        }
    }
    const auto dir = std::filesystem::temp_directory_path() / ("board-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Runs before any board process exists, so the replay timings have the machine without a
    // server beside them.
    VerifierCost(dir);
    CompareStores("sqlite", seconds, clients, dir);
    if (postgres) CompareStores("postgresql", seconds, clients, dir);
    // The error code keeps a failed clean-up from throwing after the figures are printed.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
