// Cost of the runtime itself: a busy frame, and making and dropping a small template.
#include <benchmark/benchmark.h>

#include "BenchRuntime.h"
#include "engine/Runtime.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/RoutineScheduler.h"

namespace {

using namespace engine;

class Counter : public Component {
  public:
    static inline long updates = 0;

  protected:
    void Update() override { ++updates; }
};

class Looper : public Component {
  public:
    bool waitLong = false;

  protected:
    void Start() override { StartCoroutine(waitLong ? Idle() : Spin()); }

  private:
    Routine Spin() {
        for (;;) co_await NextFrame{};
    }
    Routine Idle() {
        for (;;) co_await WaitForSeconds{1000.0f};
    }
};

using bench_support::RuntimeScope;

void BM_FrameWith2000UpdatesAnd500Routines(benchmark::State& state) {
    RuntimeScope scope;
    SceneManager::RegisterScene("Bench", [] {
        for (int i = 0; i < 2000; ++i) {
            GameObject& go = GameObject::Create("Thing" + std::to_string(i));
            go.AddComponent<Counter>();
            if (i < 500) go.AddComponent<Looper>().waitLong = (i % 2 == 0);
        }
    });
    SceneManager::LoadScene("Bench");
    Runtime::Step();
    for (auto _ : state) Runtime::Step();
    state.counters["routines"] = static_cast<double>(RoutineScheduler::Get().runningCount());
    state.counters["components"] = static_cast<double>(World::Get().liveComponentCount());
}
BENCHMARK(BM_FrameWith2000UpdatesAnd500Routines)->Unit(benchmark::kMicrosecond);

void BM_InstantiateDestroyTenObjectTemplate(benchmark::State& state) {
    RuntimeScope scope;
    SceneManager::RegisterScene("Empty", [] {});
    SceneManager::LoadScene("Empty");
    Template tree = Template::Register("Bench/Tree", [](GameObject& root) {
        root.AddComponent<Counter>();
        Transform* parent = &root.transform();
        for (int i = 0; i < 9; ++i) {
            GameObject& child = GameObject::Create("Child", i % 3 == 0 ? &root.transform() : parent);
            child.AddComponent<Counter>();
            parent = &child.transform();
        }
    });
    for (auto _ : state) {
        GameObject* go = Instantiate(tree, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
        Object::DestroyImmediate(go);
        World::Get().EndFrame();
    }
}
BENCHMARK(BM_InstantiateDestroyTenObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
