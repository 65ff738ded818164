/*
 * Holds the one leaderboard service the game talks to, made on first use and dropped by a runtime
 * shutdown hook, and the recording double, which notes a request before it decides whether to
 * answer.
 */
#include "platform/LeaderboardService.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "platform/DesktopLeaderboard.h"
#include "platform/MainThread.h"

namespace platform {

namespace {
std::shared_ptr<LeaderboardService>& Slot() {
    static std::shared_ptr<LeaderboardService> service;
    return service;
}

void Forget() {
    Slot().reset();
}
}  // namespace

LeaderboardService& LeaderboardService::Current() {
    // Use(nullptr) fills the slot with the desktop service, so the dereference below has an
    // object.
    if (!Slot()) Use(nullptr);
    return *Slot();
}

void LeaderboardService::Use(std::shared_ptr<LeaderboardService> service) {
    engine::Runtime::AddShutdownHook(&Forget);
    Slot() = service ? std::move(service) : DesktopLeaderboard::ForLocalUser();
}

void RecordingLeaderboard::LoadUsers(const std::vector<std::string>& userIds, ProfilesAnswer answer) {
    ++userLoads_;
    // The request is already counted; `answer` is dropped without being called.
    if (answers_ == Answers::Never) return;
    std::vector<UserProfile> found;
    // The result follows the order of `known_`, not of `userIds`.
    for (const UserProfile& profile : known_)
        if (std::find(userIds.begin(), userIds.end(), profile.id) != userIds.end()) found.push_back(profile);
    MainThread::Post([answer = std::move(answer), found] { answer(found); });
}

void RecordingLeaderboard::ReportScore(const std::string& boardId, int score, const std::string& reportKey,
                                       ReportAnswer answer) {
    reports_.push_back({boardId, score, reportKey});
    if (answers_ == Answers::Never) return;
    MainThread::Post([answer = std::move(answer), stored = answers_ == Answers::Stored] { answer(stored); });
}

}  // namespace platform
