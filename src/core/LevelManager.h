#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

/// Marks the level's manager object; reachable through `instance`.
class LevelManager : public engine::Component {
  public:
    static inline engine::Ref<LevelManager> instance;

  protected:
    void Awake() override { instance = this; }
};

}  // namespace game
