#pragma once
#include "ui/Panel.h"

namespace game {

/// Level selection: rows of levels with stars and locks.
class LevelSelectionUIPanel : public Panel<LevelSelectionUIPanel> {
  public:
    /// Click, then back to the main menu.
    void OnBackPressed();

  protected:
    void LateUpdate() override;
};

}  // namespace game
