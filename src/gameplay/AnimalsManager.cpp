#include "gameplay/AnimalsManager.h"

namespace game {

// Levels have no animals yet; these are the points where they will be reset and told of throws.
void AnimalsManager::ResetItemsObstacle() {}
void AnimalsManager::PlayerThrow() {}

}  // namespace game
