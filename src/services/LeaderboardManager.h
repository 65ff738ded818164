#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

/// Reports the player's running total to the leaderboard service after each completed level and opens
/// the service's own board screen. No screens, storage or retries of its own.
class LeaderboardManager : public engine::Component {
  public:
    static inline engine::Ref<LeaderboardManager> instance;

    /// Sends `score` (the running total of completed levels) to the board; the answers are only logged.
    void SubmitScore(int score);
    /// Shows the service's screen of the board; the game does not wait for it.
    void OpenLeaderboard();

  protected:
    /// The first manager registers; a second one neither replaces it nor goes away. Reads the board id.
    void Awake() override;
    void OnDestroy() override;

  private:
    std::string leaderBoardKey;        // release setting
    std::vector<std::string> userIDs;  // profiles loaded before each report; nothing fills it
};

}  // namespace game
