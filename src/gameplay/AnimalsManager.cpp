/*
 * Decides which animal goes where by keeping lists of animals, food and the targets in use, and
 * leaves the walking to AnimalMovement. An entry in AllocatedAnimals is what makes an animal busy
 * and a spot or food item taken, so work passes on when an entry is changed or dropped.
 * ResetItemsObstacle needs the level's data in place first, since the names to spawn come from
 * there. Newcomers and animals leaving the front spot wait in routines that look at those entries
 * once a frame, while CheckTransition pairs a free animal with food.
 */
#include "gameplay/AnimalsManager.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/GameManager.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Resources.h"
#include "gameplay/AnimalMovement.h"
#include "gameplay/ThrowableItem.h"

namespace game {

using engine::Log;
using engine::Ref;
using engine::Transform;

void AnimalsManager::ResetItemsObstacle() {
    // The sequences of the last level belong to its animals, which go now.
    StopAllCoroutines();
    // Spawned objects are children of this one, so this also reaches birds, which are in none of
    // the lists.
    for (Transform* child : transform().children()) Destroy(&child->gameObject());
    AvailableAnimals.clear();
    // AddAnimal takes an empty list to mean that the front spot is clear, so a leftover entry
    // would make the new level's first animal wait.
    AllocatedAnimals.clear();
    waitingForFrontSpot_.clear();
    SetObstaclesPerLevel();
}

void AnimalsManager::SetObstaclesPerLevel() {
    if (!GameManager::instance) return;
    const std::string& obstacles = GameManager::instance->currentLevelInfo.Obstacles;
    std::string upper = obstacles;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    if (obstacles.empty() || upper == "NA") return;
    std::size_t from = 0;
    while (true) {
        // "Cat,Dog" finds the comma at 3 and spawns "Cat", then starts at 4, finds no further
        // comma, spawns "Dog" and stops. Blanks are kept as part of the name.
        const std::size_t comma = obstacles.find(',', from);
        SpawnAnimal(obstacles.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
}

void AnimalsManager::SpawnAnimal(const std::string& item) {
    const engine::Template animal = engine::Resources::Load<engine::Template>("Animals/" + item);
    if (!animal) {
        Log::Error("No animal template \"Animals/{}\" for the level's obstacle \"{}\"; nothing spawned", item,
                   item);
        return;
    }
    engine::GameObject* spawned = engine::Instantiate(animal, &transform());
    if (!spawned) return;  // logged by Instantiate
    if (item == "Bird") {
        StartCoroutine(ResetPosition(spawned));
        return;
    }
    auto* movement = spawned->GetComponent<AnimalMovement>();
    if (!movement) {
        Log::Error("The template \"Animals/{}\" has no AnimalMovement; it stands still", item);
        return;
    }
    AddAnimal(movement);
}

void AnimalsManager::AddAnimal(AnimalMovement* item) {
    if (!item) return;
    RemoveAnimal(item);
    AvailableAnimals.emplace_back(item);
    item->FirstThrowAfterNewAnimal = false;
    // Of three animals spawned together, the first finds no entries and walks at once; the other
    // two find its entry and wait their turn.
    if (AllocatedAnimals.empty()) {
        AsignAnimal(item, AvialableIdleSpots.at(0).Get());
        item->FirstAct = true;
    } else {
        waitingForFrontSpot_.emplace_back(item);
        StartCoroutine(WaitForFirstIdleSpot(item, AvialableIdleSpots.at(0), true));
    }
}

void AnimalsManager::RemoveAnimal(AnimalMovement* item) {
    const auto listed =
        std::find(AvailableAnimals.begin(), AvailableAnimals.end(), Ref<AnimalMovement>(item));
    if (listed == AvailableAnimals.end()) return;
    FreeAnimal(item);
    AvailableAnimals.erase(
        std::find(AvailableAnimals.begin(), AvailableAnimals.end(), Ref<AnimalMovement>(item)));
}

void AnimalsManager::PlayerThrow() {
    if (FirstNewAnimal()) StartCoroutine(TriggerFirstThrow());
}

engine::Routine AnimalsManager::TriggerFirstThrow() {
    // PerformActAtTarget polls this flag each frame before the jump. An animal still walking or
    // turning when the second is over needs another throw.
    if (AnimalMovement* animal = FirstNewAnimal()) animal->FirstThrowAfterNewAnimal = true;
    co_await engine::WaitForSeconds{1.0f};
    // A throw releases only a jump that is ready within a second of it.
    if (AnimalMovement* animal = FirstNewAnimal()) animal->FirstThrowAfterNewAnimal = false;
}

AnimalMovement* AnimalsManager::FirstNewAnimal() const {
    for (const auto& animal : AvailableAnimals)
        if (animal && animal->FirstAct) return animal.Get();
    return nullptr;
}

void AnimalsManager::AddFood(ThrowableItem* item) {
    // Taking the item out first keeps it from being listed twice, and clears dead entries even
    // when the item is null.
    RemoveFoodItem(item);
    if (!item) return;
    AvialableFoodItems.emplace_back(item);
    CheckTransition();
}

void AnimalsManager::RemoveFoodItem(ThrowableItem* item) {
    // Destroyed items read empty; they go too.
    std::erase_if(AvialableFoodItems,
                  [item](const Ref<ThrowableItem>& food) { return !food || food.Get() == item; });
}

void AnimalsManager::AsignAnimal(AnimalMovement* animal, Transform* target) {
    if (!animal) return;
    std::erase_if(waitingForFrontSpot_, [animal](const auto& a) { return !a || a.Get() == animal; });
    auto entry = std::find_if(AllocatedAnimals.begin(), AllocatedAnimals.end(),
                              [animal](const Allocation& a) { return a.animal.Get() == animal; });
    // Overwriting the target gives up the old one in the same step: when an animal leaves for the
    // back spot, the front spot becomes clear for a waiting newcomer.
    if (entry != AllocatedAnimals.end())
        entry->target = target;
    else
        AllocatedAnimals.push_back({animal, target});
    animal->SetTarget(target);
}

// Ends an animal's errand: without its entry it counts as free, and CheckTransition may send it
// off again before this returns.
void AnimalsManager::FreeAnimal(AnimalMovement* animal) {
    if (!animal) return;
    std::erase_if(AllocatedAnimals, [animal](const Allocation& a) { return a.animal.Get() == animal; });
    animal->FirstThrowAfterNewAnimal = false;
    CheckTransition();
}

// The animal keeps its hold on the front spot until the back spot is clear, so no newcomer walks
// up while it still stands there.
void AnimalsManager::MoveAnimalToBack(AnimalMovement* animal) {
    StartCoroutine(WaitForFirstIdleSpot(animal, AvialableIdleSpots.at(1), false));
}

engine::Routine AnimalsManager::WaitForFirstIdleSpot(Ref<AnimalMovement> animal, Ref<Transform> target,
                                                     bool argFirstAct) {
    while (SpotTaken(target.Get())) co_await engine::NextFrame{};
    if (!animal) co_return;
    AsignAnimal(animal.Get(), target.Get());
    // The delayed call that SetTarget starts reads this 1.2 seconds later: a newcomer is heard, an
    // animal sent to park stays silent.
    animal->FirstAct = argFirstAct;
}

bool AnimalsManager::SpotTaken(const Transform* spot) const {
    return std::any_of(AllocatedAnimals.begin(), AllocatedAnimals.end(),
                       [spot](const Allocation& a) { return a.target.Get() == spot; });
}

bool AnimalsManager::Waiting(const AnimalMovement* animal) const {
    return std::any_of(waitingForFrontSpot_.begin(), waitingForFrontSpot_.end(),
                       [animal](const auto& a) { return a.Get() == animal; });
}

Transform* AnimalsManager::TargetOf(const AnimalMovement* animal) const {
    for (const Allocation& a : AllocatedAnimals)
        if (a.animal.Get() == animal) return a.target.Get();
    return nullptr;
}

void AnimalsManager::CheckTransition() {
    if (AvailableAnimals.empty()) return;
    // Food destroyed while an animal was after it leaves an entry with no target.
    std::erase_if(AllocatedAnimals, [](const Allocation& a) { return !a.target || !a.animal; });
    AnimalMovement* free = nullptr;
    for (const auto& animal : AvailableAnimals) {
        // A newcomer waiting for the front spot has no target either, so it needs the extra test.
        if (!animal || TargetOf(animal.Get()) || Waiting(animal.Get())) continue;
        free = animal.Get();
        break;
    }
    if (!free) return;
    std::vector<engine::Vec3> path;
    for (const auto& food : AvialableFoodItems) {
        if (!food || SpotTaken(&food->transform())) continue;
        // Food beyond the animals' ground has no path: sent for it, an animal would eat it from where it
        // stands.
        if (engine::NavMesh::CalculatePath(free->transform().position(), food->transform().position(),
                                           path) == engine::NavMeshPathStatus::Invalid)
            continue;
        // At most one pairing is made per call; further food waits for the next AddFood or
        // FreeAnimal.
        AsignAnimal(free, &food->transform());
        return;
    }
}

engine::Routine AnimalsManager::ResetPosition(Ref<engine::GameObject> obj) {
    co_await engine::WaitForSeconds{2.0f};
    if (obj) obj->transform().SetPosition(BirdPosition);
}

}  // namespace game
