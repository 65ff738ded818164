#pragma once
#include "ui/Panel.h"

namespace game {

/// The game-over panel over the HUD.
class GameOverUIPanel : public Panel<GameOverUIPanel> {
  public:
    void OnHome();
    void OnRestart();
    void OnBackPressed() { OnHome(); }

  protected:
    void LateUpdate() override;
};

}  // namespace game
