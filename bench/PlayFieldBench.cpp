// Cost of the play field's looks: making one food item's model (done at every throw) and a whole frame of
// the garden with three characters, the waiting food and every effect drawn with a real GL context.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchRuntime.h"
#include "content/EffectModels.h"
#include "content/FoodModels.h"
#include "content/GardenScenery.h"
#include "content/GrumpelModel.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Window.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"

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

}  // namespace

BENCHMARK_MAIN();
