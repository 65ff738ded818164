// Cost of the runtime itself: a busy frame, and making and dropping a small template. The frame runs in turns
// with a plain loop of as many virtual calls and std::function calls; "x_plain" is its time over the loop's.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "BenchRuntime.h"
#include "engine/Runtime.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/RoutineScheduler.h"

// What the frame stands for without a runtime: one virtual call per Update and one std::function call per
// routine, over objects of their own on the heap. Outside the unnamed namespace, so that the compiler cannot
// see every class derived from Ticker: in there it proved the only one and called Tick directly, without
// reading each object's vtable as a virtual call (and the runtime's hook call) does.
namespace plain_loop {

struct Ticker {
    static inline long ticks = 0;
    virtual ~Ticker() = default;
    virtual void Tick() = 0;
};
// Never inlined into the loop, so that each tick is a real call, as a hook is.
struct Counting : Ticker {
    [[gnu::noinline]] void Tick() override { ++ticks; }
};

class PlainLoop {
  public:
    PlainLoop(int tickers, int functions) {
        for (int i = 0; i < tickers; ++i) tickers_.push_back(std::make_unique<Counting>());
        for (int i = 0; i < functions; ++i) functions_.emplace_back([this] { ++resumed_; });
    }
    void Run() {
        for (auto& t : tickers_) t->Tick();
        for (auto& f : functions_) f();
        benchmark::DoNotOptimize(resumed_);
    }

  private:
    std::vector<std::unique_ptr<Ticker>> tickers_;
    std::vector<std::function<void()>> functions_;
    long resumed_ = 0;
};

}  // namespace plain_loop

namespace {

using namespace engine;
using plain_loop::PlainLoop;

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
    PlainLoop plain(2000, 500);
    bench_support::SideBySide timing;
    for (auto _ : state) {
        timing.Ours([] { Runtime::Step(); });
        timing.Plain([&] { plain.Run(); });
    }
    timing.Report(state, "plain");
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

int main(int argc, char** argv) {
    return bench_support::RunBenchmarks(argc, argv);
}
