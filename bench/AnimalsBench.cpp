// Cost of the animals in a level frame: the same endless level with four missed items lying on the lawn,
// played once without animals and once with four of them walking to the food and eating it (every eaten item
// is replaced at once, so both frames hold the same food). The second prints its ratio to the first
// ("x_without").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "BenchRuntime.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "engine/Runtime.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "gameplay/AnimalMovement.h"
#include "gameplay/AnimalsManager.h"
#include "gameplay/ThrowableItem.h"
#include "ui/UIManager.h"

namespace {

using engine::Runtime;
using game::AnimalsManager;
using game::GameManager;

double secondsPerFrameWithout = 0;

void StepFor(double seconds) {
    const double until = engine::Time::time() + seconds;
    while (engine::Time::time() < until) Runtime::Step(Runtime::kHeadlessFrame);
}

// An endless level 1 with the character standing still and the obstacles given.
void StartLevel(const std::string& obstacles) {
    content::RegisterContent();
    engine::PlayerPrefs::SetInt("AvatarSelected", 1);
    engine::SceneManager::LoadScene(content::kStartupScene);
    StepFor(1.05);
    game::UIManager::instance->OnLevelSelected(1);
    auto& manager = *GameManager::instance;
    while (manager.gameState != game::GameState::STATE_GAMEPLAY) Runtime::Step(Runtime::kHeadlessFrame);
    manager.currentLevelInfo.GMDeductionPerSecond = 0;
    manager.currentLevelInfo.TargetScore = 1'000'000'000;
    manager.currentLevelInfo.Movements = std::string("4");
    manager.currentLevelInfo.Obstacles = obstacles;
    AnimalsManager::instance->ResetItemsObstacle();
    // Their first acts, each released at once as though the player had just thrown.
    for (int frame = 0; frame < 3000; ++frame) {
        bool settled = true;
        for (auto& animal : AnimalsManager::instance->AvailableAnimals) {
            if (animal->FirstAct) animal->FirstThrowAfterNewAnimal = true;
            settled = settled && !animal->FirstAct && !AnimalsManager::instance->TargetOf(animal.Get());
        }
        if (settled) break;
        Runtime::Step(Runtime::kHeadlessFrame);
    }
}

// A missed item lying on the lawn, offered to the animals.
void DropFood(int n) {
    static const char* const kinds[] = {"Food/Apple", "Food/Burger", "Food/Donut", "Food/Pizza"};
    const float x = -2.4f + 0.8f * static_cast<float>(n % 7),
                z = 1.2f + 0.7f * static_cast<float>((n * 3) % 5);
    auto* food =
        engine::Instantiate(engine::Template::Find(kinds[n % 4]), {x, 0.16f, z}, engine::Quat{1, 0, 0, 0});
    auto* item = food->GetComponent<game::ThrowableItem>();
    item->hit = true;  // already counted as missed: landing again counts nothing
    item->Destroying = true;
    AnimalsManager::instance->AddFood(item);
}

void BM_LevelFrame(benchmark::State& state) {
    const bool animals = state.range(0) != 0;
    bench_support::RuntimeScope runtime;
    StartLevel(animals ? "Dog,Cat,Goose,Dog" : "NA");
    const int takenBefore = GameManager::instance->throwTally.taken;
    int dropped = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        while (AnimalsManager::instance->AvialableFoodItems.size() < 4) DropFood(dropped++);
        Runtime::Step(Runtime::kHeadlessFrame);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perFrame =
        wall / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["eaten_by_animals"] = GameManager::instance->throwTally.taken - takenBefore;
    if (!animals)
        secondsPerFrameWithout = perFrame;
    else if (secondsPerFrameWithout > 0)
        state.counters["x_without"] = perFrame / secondsPerFrameWithout;
}
BENCHMARK(BM_LevelFrame)->ArgName("animals")->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
