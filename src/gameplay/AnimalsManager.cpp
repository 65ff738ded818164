#include "gameplay/AnimalsManager.h"

#include <algorithm>

#include "gameplay/ThrowableItem.h"

namespace game {

// Levels have no animals yet; these are the points where they will be reset and told of throws.
void AnimalsManager::ResetItemsObstacle() {}
void AnimalsManager::PlayerThrow() {}

void AnimalsManager::AddFood(ThrowableItem* item) {
    RemoveFoodItem(item);
    if (item) AvialableFoodItems.emplace_back(item);
}

void AnimalsManager::RemoveFoodItem(ThrowableItem* item) {
    // Destroyed items read empty; they go too.
    std::erase_if(AvialableFoodItems,
                  [item](const engine::Ref<ThrowableItem>& food) { return !food || food.Get() == item; });
}

}  // namespace game
