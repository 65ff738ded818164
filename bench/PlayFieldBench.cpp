// Cost of the play field's looks: making one food item's model (done at every throw), a whole frame of the
// garden with three characters, the waiting food and every effect, and a frame of level 1 as it is played,
// both drawn in a 540x960 window. Windowed runs draw with Mesa's software rasteriser on two threads (the
// smallest machine the game supports) unless LIBGL_ALWAYS_SOFTWARE or LP_NUM_THREADS say otherwise.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "BenchMain.h"
#include "BenchRuntime.h"
#include "content/Content.h"
#include "content/EffectModels.h"
#include "content/FoodModels.h"
#include "content/GardenScenery.h"
#include "content/GrumpelModel.h"
#include "core/GameManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Window.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "ui/UIManager.h"

namespace {

using namespace engine;
using bench_support::RuntimeScope;

void BM_BuildFoodModel_Headless(benchmark::State& state) {
    RuntimeScope scope;
    SceneManager::RegisterScene("FoodBench", [] {});
    SceneManager::LoadScene("FoodBench");
    const char* const keys[] = {"Apple", "Burger", "Donut", "Pizza", "Banana", "Cupcake"};
    int n = 0;
    for (auto _ : state) {
        auto& item = GameObject::Create("Item");
        content::BuildFoodModel(keys[n++ % 6], item.transform());
        content::BuildFireEffect(GameObject::Create("FireEffect", &item.transform()).transform());
        state.PauseTiming();
        Object::DestroyImmediate(&item);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildFoodModel_Headless)->Unit(benchmark::kMicrosecond);

void LoadPlayField() {
    SceneManager::RegisterScene("PlayFieldBench", [] {
        auto& field = GameObject::Create("Garden");
        content::BuildGardenScenery(field.transform());
        const Vec3 spots[] = {{-2.1f, 0, 3.05f}, {0, 0, 2}, {2.1f, 0, 3.05f}};
        for (const Vec3& at : spots) {
            auto& character = GameObject::Create("GrumpelMate", &field.transform());
            character.transform().SetPosition(at);
            content::BuildGrumpelModel(character.transform()).alert->SetActive(true);
            content::BuildFreezeEffect(GameObject::Create("FreezEffect", &character.transform()).transform());
            content::BuildWhirlwindEffect(GameObject::Create("Whirl", &character.transform()).transform());
        }
        auto& current = GameObject::Create("Apple", &field.transform());
        current.transform().SetPosition({0, 1.48f, -3.9f});
        content::BuildFoodModel("Apple", current.transform());
        content::BuildFireEffect(current.transform());
        auto& next = GameObject::Create("Burger", &field.transform());
        next.transform().SetPosition({0.42f, 1.3f, -3.9f});
        next.transform().SetLocalScale(Vec3{0.65f});
        content::BuildFoodModel("Burger", next.transform());
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 2.6f, -5.5f});
        cam.transform().LookAt({0, 1.2f, 2.0f});
        cam.AddComponent<Camera>();
    });
    SceneManager::LoadScene("PlayFieldBench");
}

// Where a display (or SDL_VIDEODRIVER=offscreen) gives a GL context: a portrait frame of the busiest field.
void BM_PlayFieldFrame_Windowed(benchmark::State& state) {
    bench_support::WindowScope window(state);
    if (!window) return;
    {
        RuntimeScope scope(false);
        LoadPlayField();
        Runtime::Step();
        std::size_t triangles = 0;
        for (MeshRenderer* r : MeshRenderer::all()) triangles += r->mesh->triangles().size() / 3;
        for (auto _ : state) Runtime::Step(Runtime::kHeadlessFrame);
        state.counters["renderers"] = static_cast<double>(MeshRenderer::all().size());
        state.counters["triangles"] = static_cast<double>(triangles);
    }
}
BENCHMARK(BM_PlayFieldFrame_Windowed)->Unit(benchmark::kMillisecond);

// Level 1 from the main menu as a player starts it, the character waiting for the first throw. The meter
// stands still so that the level lasts as long as the benchmark.
void StartLevelOne() {
    content::RegisterContent();
    PlayerPrefs::SetInt("AvatarSelected", 1);
    SceneManager::LoadScene(content::kStartupScene);
    const double until = Time::time() + 1.05;
    while (Time::time() < until) Runtime::Step(Runtime::kHeadlessFrame);
    game::UIManager::instance->OnLevelSelected(1);
    auto& manager = *game::GameManager::instance;
    for (int i = 0; i < 600 && manager.gameState != game::GameState::STATE_GAMEPLAY; ++i)
        Runtime::Step(Runtime::kHeadlessFrame);
    manager.currentLevelInfo.GMDeductionPerSecond = 0;
    manager.currentLevelInfo.TargetScore = 1'000'000'000;
    for (int i = 0; i < 60; ++i) Runtime::Step(Runtime::kHeadlessFrame);  // the level's intro settles
}

// CPU time of the calling thread: the game's and the driver's serial work, without the rasteriser threads.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A frame of level 1 in the window against a loop that only clears and shows the same window: rounds of
// each, interleaved, so that both see the same machine; "x_clear_swap" is the ratio of their medians. The
// first run draws with 4x multisampling (what a GPU gets), the second with what the window picks for this
// renderer (none on a software one). Multisampling makes the clear-and-swap loop itself several times
// dearer, so the second run also gives its ratio to the first run's loop ("x_clear_swap_4x").
double clearSwap4x = 0;

void BM_LevelOneFrame_Windowed(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    bench_support::WindowScope window(state, 540, 960, samples);
    if (!window) return;
    constexpr int kRounds = 9, kFrames = 24;
    RuntimeScope scope(false);
    StartLevelOne();
    DrawList list;
    Renderer::BuildDrawList(*Camera::main(), list);
    std::size_t triangles = 0;
    for (const auto* items : {&list.opaque, &list.transparent})
        for (const DrawItem& item : *items) triangles += item.mesh->triangles().size() / 3;
    using Clock = std::chrono::steady_clock;
    auto perFrame = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kFrames;
    };
    std::vector<double> level, clearSwap, cpu, mainThread;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            auto start = Clock::now();
            for (int i = 0; i < kFrames; ++i) {
                glClearColor(0.53f, 0.81f, 0.98f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                Window::SwapBuffers();
            }
            clearSwap.push_back(perFrame(start));
            start = Clock::now();
            const auto cpuStart = std::clock();
            const double mainStart = ThreadCpuMs();
            for (int i = 0; i < kFrames; ++i) Runtime::Step(Runtime::kHeadlessFrame);
            level.push_back(perFrame(start));
            cpu.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC / kFrames);
            mainThread.push_back((ThreadCpuMs() - mainStart) / kFrames);
        }
    }
    const double levelMs = Median(level), clearSwapMs = Median(clearSwap);
    if (samples == 4) clearSwap4x = clearSwapMs;
    state.counters["level_ms"] = levelMs;
    state.counters["clear_swap_ms"] = clearSwapMs;
    state.counters["x_clear_swap"] = levelMs / clearSwapMs;
    if (samples != 4 && clearSwap4x > 0) state.counters["x_clear_swap_4x"] = levelMs / clearSwap4x;
    state.counters["cpu_ms"] = Median(cpu);  // the process's, rasteriser threads included
    state.counters["main_cpu_ms"] = Median(mainThread);
    state.counters["draws"] = static_cast<double>(list.opaque.size() + list.transparent.size());
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetLabel(fmt::format("{}, {} samples per pixel",
                               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), Window::samples()));
}
BENCHMARK(BM_LevelOneFrame_Windowed)
    ->ArgName("samples")
    ->Arg(4)
    ->Arg(WindowOptions::kAutoSamples)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Set before the first context: the driver reads them once.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    return bench_support::RunBenchmarks(argc, argv);
}
