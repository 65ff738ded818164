// How fast headless autoplay runs. BM_AutoplayLevel plays one level for 60 game seconds (or to its end);
// "x_realtime" is game seconds per wall second. BM_AutoplayFrame plays levels 1 to 6 in one runtime, as the
// soak does, and gives the wall time of a frame of play ("ms_per_frame", the goal is 0.02).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "BenchMain.h"
#include "BenchRuntime.h"
#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "engine/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "services/ReleaseSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Wall seconds of the autoplay's whole run; a game that cannot start plays nothing (see results()).
double PlayToTheEnd(app::AutoPlayer& player) {
    const auto start = Clock::now();
    while (player.BeforeFrame()) engine::Runtime::Step();
    return Since(start);
}

void BM_AutoplayLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        bench_support::RuntimeScope runtime;
        content::RegisterContent();
        engine::SceneManager::LoadScene(content::kStartupScene);
        app::AutoPlayer player(level, level, 1, 60.0, /*unlockAll=*/true);
        wall += PlayToTheEnd(player);
        if (player.results().empty()) {
            state.SkipWithError(("nothing played: " + player.refusal()).c_str());
            break;
        }
        simulated += player.results().front().simSeconds + 1.0;  // and the second before the menu
    }
    state.counters["x_realtime"] = simulated / wall;
}
BENCHMARK(BM_AutoplayLevel)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AutoplayFrame(benchmark::State& state) {
    double wall = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        bench_support::RuntimeScope runtime;
        game::ReleaseSettings::noAdsFromCommandLine = true;  // nobody is there to close an advert
        content::RegisterContent();
        engine::SceneManager::LoadScene(content::kStartupScene);
        app::AutoPlayer player(1, 6, 1, 60.0, /*unlockAll=*/true);
        wall += PlayToTheEnd(player);
        if (player.results().empty()) {
            state.SkipWithError(("nothing played: " + player.refusal()).c_str());
            break;
        }
        for (const auto& r : player.results()) frames += r.frames;
    }
    const double perFrame = wall / static_cast<double>(std::max<std::uint64_t>(frames, 1));
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = 1e3 * perFrame;
}
BENCHMARK(BM_AutoplayFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunBenchmarks(argc, argv);
}
