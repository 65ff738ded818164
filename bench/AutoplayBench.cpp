// How much faster than real time a headless autoplay of a level runs. The level plays for 60 game seconds
// (or to its end); the counter "x_realtime" is game seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchRuntime.h"
#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "engine/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {

void BM_AutoplayLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        bench_support::RuntimeScope runtime;
        content::RegisterContent();
        engine::SceneManager::LoadScene(content::kStartupScene);
        app::AutoPlayer player(level, level, 1);
        const auto start = std::chrono::steady_clock::now();
        while (player.BeforeFrame()) engine::Runtime::Step();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += player.results().front().simSeconds + 1.0;  // and the second before the menu
    }
    state.counters["x_realtime"] = simulated / wall;
}
BENCHMARK(BM_AutoplayLevel)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
