#include "services/LeaderboardManager.h"

#include <string>

#include "core/GameManager.h"
#include "engine/log/Log.h"
#include "platform/LeaderboardService.h"
#include "services/ReleaseSettings.h"

namespace game {

void LeaderboardManager::Awake() {
    if (!instance) instance = this;
    leaderBoardKey = ReleaseSettings::Load().leaderboardId;
}

void LeaderboardManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void LeaderboardManager::SubmitScore(int score) {
    auto& service = platform::LeaderboardService::Current();
    service.LoadUsers(userIDs, [](const std::vector<platform::UserProfile>& profiles) {
        engine::Log::Debug("users  {}", profiles.size());
        for (const auto& profile : profiles) engine::Log::Debug("{}", profile.userName);
    });
    // The total grows with every completed level, so the level and the total name this report alone: a
    // service that receives it twice counts it once.
    const int level = GameManager::instance ? GameManager::instance->LevelKey : 0;
    const std::string reportKey = "level " + std::to_string(level) + " total " + std::to_string(score);
    service.ReportScore(leaderBoardKey, score, reportKey, [](bool stored) {
        engine::Log::Info("{}", stored ? "Submitted Score" : "Submit Score Failed");
    });
}

void LeaderboardManager::OpenLeaderboard() {
    platform::LeaderboardService::Current().ShowLeaderboardUI(leaderBoardKey);
}

}  // namespace game
