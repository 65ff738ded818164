#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerAttribute.h"
#include "engine/gfx/Sprite.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/time/Routine.h"

namespace game {

/// One level button of the level selection: caption, stars and a lock; or an invisible filler that ends a
/// short last row.
class LevelUIItem : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Image>> stars;             // scene-set, left to right
    std::vector<std::shared_ptr<engine::Sprite>> starSprites;  // scene-set: earned, unearned
    PlayerLevel mlevelInfo;
    engine::Ref<engine::Text> Level;            // scene-set
    engine::Ref<engine::GameObject> lockImage;  // scene-set, inactive in the template
    /// The world a level belongs to (its scene), under the caption; and the tile of each world by scene
    /// name (a world without one keeps the template's tile). Both scene-set.
    engine::Ref<engine::Text> World;
    std::map<std::string, std::shared_ptr<engine::Sprite>> worldTiles;

    void PopulateData(const PlayerLevel& levelInfo, bool stealth);
    /// Click, then the level starts when it is unlocked. A filler takes no presses at all.
    void ClickOnLevel();

  private:
    void ShowWorld(int levelID);
    /// A short shake of the tile: it is locked.
    engine::Routine Wiggle();
    bool filler_ = false;
    bool wiggling_ = false;
};

}  // namespace game
