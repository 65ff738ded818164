#include "services/LeaderboardManager.h"

#include "engine/log/Log.h"

namespace game {

void LeaderboardManager::Awake() {
    if (!instance) instance = this;
}

void LeaderboardManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void LeaderboardManager::SubmitScore(int score) {
    // No leaderboard service is linked in yet: the total is only written down.
    engine::Log::Info("SubmitScore...{}", score);
}

void LeaderboardManager::OpenLeaderboard() {
    engine::Log::Info("OpenLeaderboard...");
}

}  // namespace game
