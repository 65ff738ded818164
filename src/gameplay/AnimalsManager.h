#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class ThrowableItem;

/// The animals of a level, which catch and eat food.
class AnimalsManager : public engine::Component {
  public:
    static inline engine::Ref<AnimalsManager> instance;

    /// Missed items lying on the field that animals may eat, in the order they came to rest.
    std::vector<engine::Ref<ThrowableItem>> AvialableFoodItems;

    /// A level starts: the level's animals are placed afresh.
    void ResetItemsObstacle();
    /// The player threw.
    void PlayerThrow();
    /// A missed item came to rest: it becomes food for the animals (last in line).
    void AddFood(ThrowableItem* item);
    /// A food item is gone.
    void RemoveFoodItem(ThrowableItem* item);

  protected:
    void Awake() override { instance = this; }
};

}  // namespace game
