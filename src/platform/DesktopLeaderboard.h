#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/LeaderboardService.h"
#include "platform/LeaderboardStore.h"

namespace platform {

/// The desktop's leaderboard: a board of this computer in an SQLite file, the local user signed in as the
/// player without being asked. Reports are answered once committed; its screen is a panel made from the
/// template `kScreenTemplate` (a LeaderboardScreen at its root).
class DesktopLeaderboard final : public LeaderboardService {
  public:
    static constexpr const char* kScreenTemplate = "Platform/Leaderboard";
    static constexpr const char* kFileName = "leaderboard.db";
    /// Rows of the screen's list, and reports shown in its history and chart.
    static constexpr int kListed = 8;
    static constexpr int kHistory = 12;

    DesktopLeaderboard(std::filesystem::path file, std::string player);
    /// The board in the data path, for the user running the game.
    static std::shared_ptr<DesktopLeaderboard> ForLocalUser();
    /// The login name of the user running the game ("Player" when none can be found).
    static std::string LocalUserName();

    void LoadUsers(const std::vector<std::string>& userIds, ProfilesAnswer answer) override;
    void ReportScore(const std::string& boardId, int score, const std::string& reportKey,
                     ReportAnswer answer) override;
    void ShowLeaderboardUI(const std::string& boardId) override;

    const std::string& player() const { return player_; }
    LeaderboardStore& store() { return store_; }

  private:
    std::string player_;
    LeaderboardStore store_;
};

}  // namespace platform
