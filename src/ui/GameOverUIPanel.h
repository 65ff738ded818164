#pragma once
#include "engine/gui/Text.h"
#include "ui/Panel.h"

namespace game {

/// The game-over panel over the HUD.
class GameOverUIPanel : public Panel<GameOverUIPanel> {
  public:
    engine::Ref<engine::Text> ScoreText;  // scene-set
    engine::Ref<engine::Text> BestText;   // scene-set

    /// The run's points and the level's stored best, as the level-complete card shows them.
    void UpdateData(int points, int bestScore);
    void OnHome();
    void OnRestart();
    void OnBackPressed() { OnHome(); }

  protected:
    void LateUpdate() override;
};

}  // namespace game
