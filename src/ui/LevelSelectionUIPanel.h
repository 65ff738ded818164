#pragma once
#include <vector>

#include "core/PlayerAttribute.h"
#include "engine/gui/RectTransform.h"
#include "engine/object/Template.h"
#include "ui/Panel.h"

namespace game {

/// Level selection: every level of the progress record, three to a row, with stars and locks.
class LevelSelectionUIPanel : public Panel<LevelSelectionUIPanel> {
  public:
    engine::Template LevelRowPrefab;             // scene-set
    engine::Ref<engine::RectTransform> Content;  // scene-set: receives the rows, top to bottom
    std::vector<PlayerLevel> playerLevels;

    /// Rebuilds the grid from the progress record.
    void PopulateUI();
    static void DestroyAllChildern(engine::Transform& argContent);
    /// Click, then back to the main menu.
    void OnBackPressed();

  protected:
    void Start() override { PopulateUI(); }
    void LateUpdate() override;
};

}  // namespace game
