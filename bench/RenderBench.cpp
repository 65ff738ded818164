// CPU cost of a frame's drawing: the draw list of a busy scene, headless and with a real GL context.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchRuntime.h"
#include "UiWidgets.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/UiBatch.h"
#include "engine/gfx/Window.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace engine;
using bench_support::RuntimeScope;

constexpr int kMeshes = 300;

// A play field's worth of objects: 300 renderers over 6 shapes and 12 materials, a camera and a light.
void LoadBusyScene() {
    SceneManager::RegisterScene("RenderBench", [] {
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 8, -16});
        cam.transform().LookAt({0, 0, 4});
        cam.AddComponent<Camera>();
        GameObject::Create("Sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
        const std::shared_ptr<Mesh> meshes[] = {MeshBuilder::Box(),
                                                MeshBuilder::Sphere(),
                                                MeshBuilder::Capsule(),
                                                MeshBuilder::Cylinder(),
                                                MeshBuilder::RoundedBox({1, 1, 1}, 0.2f),
                                                MeshBuilder::Quad()};
        std::vector<std::shared_ptr<Material>> materials;
        for (int i = 0; i < 12; ++i) {
            materials.push_back(Material::Create(i % 4 == 3 ? "Unlit/Texture" : "Toon/Lit"));
            materials.back()->SetColor("_Color",
                                       {0.2f + 0.06f * i, 0.5f, 0.9f - 0.05f * i, i == 11 ? 0.5f : 1.0f});
        }
        for (int i = 0; i < kMeshes; ++i) {
            auto& go = GameObject::Create("Thing" + std::to_string(i));
            // Most in view, some behind the camera to be culled.
            go.transform().SetPosition(
                {static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20) * 2.0f - 6.0f});
            go.AddComponent<MeshRenderer>(meshes[i % 6], materials[i % 12]);
        }
    });
    SceneManager::LoadScene("RenderBench");
}

// A third of the objects move each frame, as the game's food, animals and character do.
void MoveSome(int frame) {
    int i = 0;
    for (MeshRenderer* r : MeshRenderer::all())
        if (i++ % 3 == 0) r->transform().SetEulerAngles({0, static_cast<float>(frame % 360), 0});
}

void BM_DrawList300Meshes_Headless(benchmark::State& state) {
    RuntimeScope scope;
    LoadBusyScene();
    Runtime::Step();
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        MoveSome(++frame);
        Renderer::BuildDrawList(*Camera::main(), list);
        UiBatch::Get().Collect();
        benchmark::DoNotOptimize(list.opaque.data());
    }
    state.counters["drawn"] = static_cast<double>(list.opaque.size() + list.transparent.size());
    state.counters["culled"] = list.culled;
    state.counters["ui_quads"] = static_cast<double>(UiBatch::Get().quads().size());
}
BENCHMARK(BM_DrawList300Meshes_Headless)->Unit(benchmark::kMicrosecond);

// The whole frame's lists: the same scene with the UI of a busy screen over it.
void BM_DrawList300Meshes150Widgets_Headless(benchmark::State& state) {
    RuntimeScope scope;
    LoadBusyScene();
    auto counters = bench_support::AddUiWidgets();
    Runtime::Step();
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        MoveSome(++frame);
        for (int i = 0; i < 5; ++i) counters[static_cast<std::size_t>(i)]->SetText(std::to_string(frame + i));
        Renderer::BuildDrawList(*Camera::main(), list);
        UiBatch::Get().Collect();
        benchmark::DoNotOptimize(list.opaque.data());
    }
    state.counters["drawn"] = static_cast<double>(list.opaque.size() + list.transparent.size());
    state.counters["ui_quads"] = static_cast<double>(UiBatch::Get().quads().size());
}
BENCHMARK(BM_DrawList300Meshes150Widgets_Headless)->Unit(benchmark::kMicrosecond);

// For reference where a display (or SDL_VIDEODRIVER=offscreen) gives a GL context: the whole frame, its
// draw list and UI built, submitted to GL and shown (with a software rasteriser that includes the drawing).
void BM_Frame300Meshes150Widgets_Windowed(benchmark::State& state) {
    bench_support::WindowScope window(state);
    if (!window) return;
    {
        RuntimeScope scope(false);
        LoadBusyScene();
        bench_support::AddUiWidgets();
        Runtime::Step();
        int frame = 0;
        for (auto _ : state) {
            MoveSome(++frame);
            Renderer::Get().Render();
        }
    }
}
BENCHMARK(BM_Frame300Meshes150Widgets_Windowed)->Unit(benchmark::kMicrosecond);

}  // namespace
