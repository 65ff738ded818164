#pragma once
#include "engine/object/Component.h"

namespace game {

/// Removes a thrown food item a fixed time after the throw, and takes every destroyed item off the animals'
/// food list, whatever destroyed it.
class DestroyGameObject : public engine::Component {
  public:
    /// Destroys this object `Global::FoodItemDestructionTime` game seconds from now.
    void DestroyFoodItem();

  protected:
    void OnDestroy() override;
};

}  // namespace game
