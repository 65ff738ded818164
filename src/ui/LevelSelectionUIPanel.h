#pragma once
#include <vector>

#include "core/PlayerAttribute.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/object/Template.h"
#include "ui/Panel.h"

namespace game {

/// Level selection: every level of the progress record, three to a row, with stars and locks.
class LevelSelectionUIPanel : public Panel<LevelSelectionUIPanel> {
  public:
    engine::Template LevelRowPrefab;             // scene-set
    engine::Ref<engine::RectTransform> Content;  // scene-set: receives the rows, top to bottom
    std::vector<PlayerLevel> playerLevels;
    /// Says which level opens a locked one, for a few seconds after its tile is pressed (scene-set).
    engine::Ref<engine::Text> LockedHint;

    /// Rebuilds the grid from the progress record.
    void PopulateUI();
    static void DestroyAllChildern(engine::Transform& argContent);
    /// Click, then back to the main menu.
    void OnBackPressed();
    /// The line for a press on the locked level `levelID`.
    void ShowLockedHint(int levelID);

  protected:
    void Start() override { PopulateUI(); }
    void LateUpdate() override;

  private:
    float hintLeft_ = 0;  // seconds the hint stays
};

}  // namespace game
