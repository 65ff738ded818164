/*
 * Schedules the object's destruction after a delay, and on destruction reports its ThrowableItem
 * to the AnimalsManager, if there is one.
 */
#include "gameplay/DestroyGameObject.h"

#include "core/Global.h"
#include "engine/object/GameObject.h"
#include "gameplay/AnimalsManager.h"
#include "gameplay/ThrowableItem.h"

namespace game {

void DestroyGameObject::DestroyFoodItem() {
    Destroy(&gameObject(), Global::FoodItemDestructionTime);
}

void DestroyGameObject::OnDestroy() {
    if (AnimalsManager::instance) AnimalsManager::instance->RemoveFoodItem(GetComponent<ThrowableItem>());
}

}  // namespace game
