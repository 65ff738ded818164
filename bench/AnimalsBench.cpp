// Cost of the animals in a level frame: the same endless level with four missed items lying on the lawn,
// played without animals and with four of them walking to the food and eating it (every eaten item is
// replaced at once, so both frames hold the same food), in rounds of both; "x_without" is the ratio with /
// without.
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

// Wall seconds per frame of `frames` frames of the level, four items always lying on the lawn.
double LevelFrameSeconds(bool animals, int frames, int& eaten) {
    bench_support::RuntimeScope runtime;
    StartLevel(animals ? "Dog,Cat,Goose,Dog" : "NA");
    const int takenBefore = GameManager::instance->throwTally.taken;
    int dropped = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        while (AnimalsManager::instance->AvialableFoodItems.size() < 4) DropFood(dropped++);
        Runtime::Step(Runtime::kHeadlessFrame);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    eaten += GameManager::instance->throwTally.taken - takenBefore;
    return wall / frames;
}

// Rounds of the level without animals and with them, each side in a runtime of its own, back to back.
void BM_LevelFrameAnimals(benchmark::State& state) {
    constexpr int kRounds = 7, kFrames = 1200;
    bench_support::PairedRounds rounds;
    int eaten = 0, ignored = 0;
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round) {
            const double without = LevelFrameSeconds(false, kFrames, ignored);
            rounds.Add(LevelFrameSeconds(true, kFrames, eaten), without);
        }
    rounds.Report(state, "without", "us", 1e6);
    state.counters["eaten_per_round"] = static_cast<double>(eaten) / kRounds;
}
BENCHMARK(BM_LevelFrameAnimals)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
