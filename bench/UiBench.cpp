// CPU cost of the UI's share of a frame: layout and quads of 150 widgets, and the input poll's layout and hit
// test.
#include <benchmark/benchmark.h>

#include "BenchRuntime.h"
#include "UiWidgets.h"
#include "engine/gfx/UiBatch.h"
#include "engine/gui/UISystem.h"

namespace {

using namespace engine;

void BM_UiDrawList150Widgets_Headless(benchmark::State& state) {
    bench_support::RuntimeScope scope;
    auto counters = bench_support::AddUiWidgets();
    Runtime::Step();
    int frame = 0;
    for (auto _ : state) {
        // A few numbers change every frame, as a running score does.
        ++frame;
        for (int i = 0; i < 5; ++i) counters[static_cast<std::size_t>(i)]->SetText(std::to_string(frame + i));
        UiBatch::Get().Collect();
        benchmark::DoNotOptimize(UiBatch::Get().quads().data());
    }
    state.counters["ui_quads"] = static_cast<double>(UiBatch::Get().quads().size());
}
BENCHMARK(BM_UiDrawList150Widgets_Headless)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutAndHitTest150Widgets(benchmark::State& state) {
    bench_support::RuntimeScope scope;
    bench_support::AddUiWidgets();
    Runtime::Step();
    for (auto _ : state) {
        UISystem::Get().UpdateLayout();
        benchmark::DoNotOptimize(UISystem::Get().Raycast({540, 960}));
    }
}
BENCHMARK(BM_UiLayoutAndHitTest150Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
