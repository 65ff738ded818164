#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A player as the leaderboard service knows them.
struct UserProfile {
    std::string id;
    std::string userName;
};

/// The device's leaderboard service. Every answer arrives later, on the main thread (MainThread::Post),
/// never inside the call; a service may also never answer.
class LeaderboardService {
  public:
    using ProfilesAnswer = std::function<void(const std::vector<UserProfile>&)>;
    using ReportAnswer = std::function<void(bool stored)>;

    virtual ~LeaderboardService() = default;
    /// The profiles of those of `userIds` the service knows.
    virtual void LoadUsers(const std::vector<std::string>& userIds, ProfilesAnswer answer) = 0;
    /// Adds `score` for the signed-in player to the board `boardId`; `stored` is true once it is kept. A
    /// report whose `reportKey` this player already sent to this board is answered as stored and not
    /// counted again, so a report can be repeated safely.
    virtual void ReportScore(const std::string& boardId, int score, const std::string& reportKey,
                             ReportAnswer answer) = 0;
    /// Shows the service's own screen of the board; the caller does not wait for it.
    virtual void ShowLeaderboardUI(const std::string& boardId) = 0;

    /// The service in use: the desktop one (a board of its own in the data path) unless replaced. The
    /// runtime's shutdown forgets it, so the next run starts afresh.
    static LeaderboardService& Current();
    /// Replaces the service; null puts the desktop one back.
    static void Use(std::shared_ptr<LeaderboardService> service);
};

/// Records every request and answers as told: for tests of what the game asks and does with the answers.
class RecordingLeaderboard final : public LeaderboardService {
  public:
    enum class Answers { Stored, Failed, Never };
    struct Report {
        std::string boardId;
        int score = 0;
        std::string reportKey;
    };

    explicit RecordingLeaderboard(Answers answers = Answers::Stored, std::vector<UserProfile> known = {})
        : answers_(answers), known_(std::move(known)) {}
    void LoadUsers(const std::vector<std::string>& userIds, ProfilesAnswer answer) override;
    void ReportScore(const std::string& boardId, int score, const std::string& reportKey,
                     ReportAnswer answer) override;
    void ShowLeaderboardUI(const std::string& boardId) override { shown_.push_back(boardId); }

    const std::vector<Report>& reports() const { return reports_; }
    int userLoads() const { return userLoads_; }
    const std::vector<std::string>& shownBoards() const { return shown_; }

  private:
    Answers answers_;
    std::vector<UserProfile> known_;
    std::vector<Report> reports_;
    std::vector<std::string> shown_;
    int userLoads_ = 0;
};

}  // namespace platform
