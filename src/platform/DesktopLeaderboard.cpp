/*
 * Keeps the local player's scores in a store on this computer and shows them in a panel. Answers
 * to profile and score requests go through the main thread's queue instead of being called
 * directly. Opening the panel first fills it from the local store; outside the browser build, an
 * online board, where there is one, is then asked and its reply replaces or relabels what is
 * shown.
 */
#include "platform/DesktopLeaderboard.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/prefs/Paths.h"
#include "platform/LeaderboardScreen.h"
#include "platform/MainThread.h"
#ifndef __EMSCRIPTEN__
#include "platform/OnlineBoard.h"
#endif

namespace platform {

DesktopLeaderboard::DesktopLeaderboard(std::filesystem::path file, std::string player)
    : player_(std::move(player)), store_(std::move(file)) {}

std::shared_ptr<DesktopLeaderboard> DesktopLeaderboard::ForLocalUser() {
    return std::make_shared<DesktopLeaderboard>(engine::Paths::persistentDataPath() / kFileName,
                                                LocalUserName());
}

// The user database is asked before USER, since the environment variable can be unset or changed.
// Empty names are passed over in both.
std::string DesktopLeaderboard::LocalUserName() {
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "Player";
}

void DesktopLeaderboard::LoadUsers(const std::vector<std::string>& userIds, ProfilesAnswer answer) {
    std::vector<UserProfile> found;
    const auto known = store_.Players();
    // Ids that are neither the local player nor in the store are left out, so the answer can be
    // shorter than the request. Its order is kept, and an id asked for twice appears twice. The id
    // also serves as the name.
    for (const std::string& id : userIds)
        if (id == player_ || std::find(known.begin(), known.end(), id) != known.end())
            found.push_back({id, id});
    MainThread::Post([answer = std::move(answer), found = std::move(found)] { answer(found); });
}

void DesktopLeaderboard::ReportScore(const std::string& boardId, int score, const std::string& reportKey,
                                     ReportAnswer answer) {
    const bool stored =
        store_.Add(boardId, player_, score, reportKey, static_cast<std::int64_t>(std::time(nullptr)));
    MainThread::Post([answer = std::move(answer), stored] { answer(stored); });
}

void DesktopLeaderboard::ShowLeaderboardUI(const std::string& boardId) {
    if (LeaderboardScreen::instance) return;  // already open
    const engine::Template screen = engine::Template::Find(kScreenTemplate);
    if (!screen) {
        engine::Log::Error("Leaderboard: no screen template '{}'", kScreenTemplate);
        return;
    }
    BoardView view;
    view.player = player_;
    view.top = store_.Top(boardId, kListed);
    view.own = store_.Best(boardId, player_);
    view.recent = store_.Recent(boardId, player_, kHistory);
#ifdef __EMSCRIPTEN__
    engine::GameObject* shown = engine::Instantiate(screen);
    if (auto* board = shown ? shown->GetComponent<LeaderboardScreen>() : nullptr) board->Show(view);
#else
    OnlineBoard* online = OnlineBoard::Current();
    // Set before the first Show, so the panel opens at once with the local rows and says that a
    // search is under way.
    if (online) view.where = "Looking for the online board...";
    engine::GameObject* shown = engine::Instantiate(screen);
    if (auto* board = shown ? shown->GetComponent<LeaderboardScreen>() : nullptr) board->Show(view);
    if (!online) return;
    // The online board replaces the local one once it answers; without it the local one stays, said so.
    online->Fetch(kListed, 2, [view](const OnlineBoard::View& answer) mutable {
        // The panel may have been closed while the request ran, so it is looked up again here
        // instead of keeping the pointer from above.
        LeaderboardScreen* board = LeaderboardScreen::instance.Get();
        if (!board) return;
        if (!answer.online) {
            // `view` is the lambda's own copy with the local rows, so only the caption changes.
            view.where = "Offline: this computer's board";
            board->Show(view);
            return;
        }
        // Starts empty so that no local rows mix with the shared ones; the local history is not
        // carried over.
        BoardView shared;
        shared.player = view.player;
        for (const auto& e : answer.top) {
            shared.top.push_back({static_cast<int>(e.rank), e.name, e.score});
            // The online name can differ from the login name. The row is matched by player id, and
            // its name then stands for the player in this view.
            if (e.player == answer.player) shared.player = e.name;
        }
        if (answer.own) {
            shared.own = BoardEntry{static_cast<int>(answer.own->rank), answer.own->name, answer.own->score};
            shared.player = answer.own->name;
        }
        // Rank 41, name Ann and score 900 become "41. Ann  900".
        for (const auto& e : answer.around)
            shared.around.push_back(std::to_string(e.rank) + ". " + e.name + "  " + std::to_string(e.score));
        shared.where = "Online board";
        board->Show(shared);
    });
#endif
}

}  // namespace platform
