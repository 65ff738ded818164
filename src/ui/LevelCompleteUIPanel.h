#pragma once
#include <memory>
#include <vector>

#include "engine/gfx/Sprite.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "ui/ConfettiBurst.h"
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
    engine::Ref<ConfettiBurst> confetti;                       // scene-set
    engine::Ref<engine::GameObject> NewBestBadge;              // scene-set, hidden until a new best
    /// What a rewarded video watched over the card paid (scene-set, hidden until one pays).
    engine::Ref<engine::Text> RewardNote;

    /// The first `startsWon` slots show their earned face, the rest their unearned one. The earned ones pop
    /// in one after the other, each with its sound, then breathe for as long as the card stays.
    void PopulateUi(int startsWon);
    /// The run beat the level's best: a burst of confetti and the badge.
    void CelebrateNewBest();
    void UpdateData(int level, int points, int coins, int bestScore);
    void OnHome();
    void OnRestart();
    void OnNext();
    void OnBackPressed() { OnHome(); }

  protected:
    /// Stars popping in and breathing, on real time: the game is stopped under the card.
    void Update() override;
    void LateUpdate() override;

  private:
    int starsToPop_ = 0;
    int starsPopped_ = 0;
    float elapsed_ = 0;
    int rewardsSeen_ = -1;  // rewards paid when the card came up
};

}  // namespace game
