#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

/// Reports the player's running total to the leaderboard after each completed level.
class LeaderboardManager : public engine::Component {
  public:
    static inline engine::Ref<LeaderboardManager> instance;

    /// Sends `score` (the running total of completed levels) to the board.
    void SubmitScore(int score);
    /// Shows the board's own screen; the game does not wait for it.
    void OpenLeaderboard();

  protected:
    /// The first manager registers; a second one neither replaces it nor goes away.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
