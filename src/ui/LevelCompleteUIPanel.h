#pragma once
#include <memory>
#include <vector>

#include "engine/gfx/Sprite.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "ui/Panel.h"

namespace game {

/// The level-complete panel: the run's stars, points, coins and best score.
class LevelCompleteUIPanel : public Panel<LevelCompleteUIPanel> {
  public:
    std::vector<engine::Ref<engine::Image>> stars;             // scene-set, left to right
    std::vector<std::shared_ptr<engine::Sprite>> starSprites;  // scene-set: earned faces, then unearned
    engine::Ref<engine::Text> coinsAchieved;                   // scene-set
    engine::Ref<engine::Text> pointsAchieved;                  // scene-set
    engine::Ref<engine::Text> BestScore;                       // scene-set
    engine::Ref<engine::Text> Level;                           // scene-set

    /// The first `startsWon` slots show their earned face, the rest their unearned one.
    void PopulateUi(int startsWon);
    void UpdateData(int level, int points, int coins, int bestScore);
    void OnHome();
    void OnRestart();
    void OnNext();
    void OnBackPressed() { OnHome(); }

  protected:
    void LateUpdate() override;
};

}  // namespace game
