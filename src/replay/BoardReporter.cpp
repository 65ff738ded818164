/*
 * Links a running game to the online board: if the release settings name a board and ads cannot
 * run, it starts the board client, then a recorder, and at each level's end the serialized record
 * goes to that client under a fresh random id. The returned reporter owns the recorder, so the
 * caller has to keep it for as long as runs should be recorded.
 */
#include "replay/BoardReporter.h"

#include <cctype>

#include "engine/log/Log.h"
#include "engine/prefs/Paths.h"
#include "platform/AdvertisingService.h"
#include "platform/DesktopLeaderboard.h"
#include "replay/BuildId.h"
#include "replay/RunRecorder.h"
#include "services/ReleaseSettings.h"
#ifndef __EMSCRIPTEN__
#include "platform/BoardProtocol.h"
#include "platform/OnlineBoard.h"
#endif

namespace replay {

// Filters byte by byte; the loop variable is an unsigned char because std::isalnum is undefined
// for negative values.
std::string BoardReporter::PlayerName() {
    std::string name;
    for (unsigned char c : platform::DesktopLeaderboard::LocalUserName())
        if (std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '.')
            name.push_back(static_cast<char>(c));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    if (name.size() > 20) name.resize(20);
    // With fewer than two characters left, say "J" or a name made of refused signs, the player is
    // called "Player".
    return name.size() < 2 ? "Player" : name;
}

BoardReporter::BoardReporter() = default;
BoardReporter::~BoardReporter() = default;

std::unique_ptr<BoardReporter> BoardReporter::StartIfConfigured(const std::string& name) {
#ifdef __EMSCRIPTEN__
    (void)name;
    return nullptr;
#else
    const game::ReleaseSettings settings = game::ReleaseSettings::Load();
    if (settings.boardUrl.empty()) return nullptr;
    // A board replays runs without ads: a run with ads in it (a card that holds the game, a video button on
    // the result screens) would not replay and would count against the player as a forgery.
    const bool noAds =
        dynamic_cast<platform::NoAdvertising*>(&platform::AdvertisingService::Current()) != nullptr;
    if (settings.ads && !noAds) {
        engine::Log::Error(
            "Board: runs are not reported to {} while ads run (the board replays runs without "
            "them); --no-ads, GRUMPEL_ADS=0 or \"ads\": false in settings.json turn them off",
            settings.boardUrl);
        return nullptr;
    }
    platform::OnlineBoard::Start(settings.boardUrl, engine::Paths::persistentDataPath(), name);
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<BoardReporter> reporter(new BoardReporter());
    reporter->recorder_ = std::make_unique<RunRecorder>(BuildId());
    reporter->recorder_->onLevelEnd = [](const RunRecord& record) {
        // The client is looked up at each level's end instead of being captured; with none present
        // the record is dropped.
        if (platform::OnlineBoard* board = platform::OnlineBoard::Current())
            board->Report(board::RandomHex(16), record.Serialize());
    };
    engine::Log::Info("Board: this run is reported to {}", settings.boardUrl);
    return reporter;
#endif
}

}  // namespace replay
