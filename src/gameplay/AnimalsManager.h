#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

/// The animals of a level, which catch and eat food.
class AnimalsManager : public engine::Component {
  public:
    static inline engine::Ref<AnimalsManager> instance;

    /// A level starts: the level's animals are placed afresh.
    void ResetItemsObstacle();
    /// The player threw.
    void PlayerThrow();

  protected:
    void Awake() override { instance = this; }
};

}  // namespace game
