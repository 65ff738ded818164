#pragma once
#include <vector>

#include "core/PlayerAttribute.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/Transform.h"

namespace game {

/// One row of the level selection: always three buttons wide, the missing ones invisible fillers.
class LevelRow : public engine::Component {
  public:
    engine::Template levelUiItemPrefab;  // scene-set

    /// Fills the row from one to three level records.
    void PopulateData(const std::vector<PlayerLevel>& levelsPerRow);
    /// Detaches and destroys every child of `argContent`.
    static void DestroyAllChildern(engine::Transform& argContent);
};

}  // namespace game
