#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class AnimalMovement;
class ThrowableItem;

/// The animals of a level: spawns them from the level's obstacle list, walks each new one to the front spot
/// for its jump at the next throw, parks it at the back spot, then sends free animals to eat missed food.
class AnimalsManager : public engine::Component {
  public:
    /// Which animal is busy with what: an idle spot or a food item's transform.
    struct Allocation {
        engine::Ref<AnimalMovement> animal;
        engine::Ref<engine::Transform> target;
    };

    static inline engine::Ref<AnimalsManager> instance;

    /// Scene-set: entry 0 is the front spot of the first act, entry 1 the back spot where animals park.
    std::vector<engine::Ref<engine::Transform>> AvialableIdleSpots;
    /// Every spawned animal, in spawn order.
    std::vector<engine::Ref<AnimalMovement>> AvailableAnimals;
    /// Missed items lying on the field that animals may eat, in the order they came to rest.
    std::vector<engine::Ref<ThrowableItem>> AvialableFoodItems;
    /// The target of every busy animal, one entry per animal; an animal without one is free.
    std::vector<Allocation> AllocatedAnimals;
    /// Scene-set: where a spawned bird settles.
    engine::Vec3 BirdPosition{0.0f};

    /// A level starts: the animals of the last one go and the level's own are spawned.
    void ResetItemsObstacle();
    void SetObstaclesPerLevel();
    void SpawnAnimal(const std::string& item);
    void AddAnimal(AnimalMovement* item);
    void RemoveAnimal(AnimalMovement* item);
    /// The player threw: releases the jump of a new animal waiting at the front spot.
    void PlayerThrow();
    /// A missed item came to rest: it becomes food for the animals (last in line).
    void AddFood(ThrowableItem* item);
    /// A food item is gone.
    void RemoveFoodItem(ThrowableItem* item);
    void AsignAnimal(AnimalMovement* animal, engine::Transform* target);
    void FreeAnimal(AnimalMovement* animal);
    void MoveAnimalToBack(AnimalMovement* animal);
    /// Sends the first free animal to the first food item that no animal is after.
    void CheckTransition();

    /// The target of `animal`, or null when it is free.
    engine::Transform* TargetOf(const AnimalMovement* animal) const;

  protected:
    void Awake() override { instance = this; }

  private:
    engine::Routine WaitForFirstIdleSpot(engine::Ref<AnimalMovement> animal,
                                         engine::Ref<engine::Transform> target, bool argFirstAct);
    engine::Routine TriggerFirstThrow();
    engine::Routine ResetPosition(engine::Ref<engine::GameObject> obj);
    bool SpotTaken(const engine::Transform* spot) const;
    bool Waiting(const AnimalMovement* animal) const;
    AnimalMovement* FirstNewAnimal() const;

    // New animals waiting for the front spot: they have no target yet but are not free for food.
    std::vector<engine::Ref<AnimalMovement>> waitingForFrontSpot_;
};

}  // namespace game
