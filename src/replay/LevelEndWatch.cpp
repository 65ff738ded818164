/*
 * Turns the current game manager's win and loss events into claims stamped with the frame count.
 * At the start of each frame it compares the live manager with the one it listens to and, if they
 * differ, moves both subscriptions over.
 */
#include "replay/LevelEndWatch.h"

#include "engine/time/Time.h"

namespace replay {

LevelEndWatch::LevelEndWatch(std::function<void(const RunClaim&)> onEnd) : onEnd_(std::move(onEnd)) {
    engine::FrameLoop::AddSystem(this);
}

LevelEndWatch::~LevelEndWatch() {
    // Both handlers capture this, so they have to be gone before the object is.
    Unsubscribe();
    engine::FrameLoop::RemoveSystem(this);
}

void LevelEndWatch::Unsubscribe() {
    if (game::GameManager* manager = manager_.Get()) {
        manager->session.levelWon.Remove(wonId_);
        manager->session.levelLost.Remove(lostId_);
    }
    // Cleared so that BeginFrame sees a difference and subscribes once a manager exists.
    manager_ = {};
}

void LevelEndWatch::BeginFrame() {
    game::GameManager* manager = game::GameManager::instance.Get();
    if (manager == manager_.Get()) return;
    Unsubscribe();
    if (!manager) return;
    manager_ = manager;
    wonId_ = manager->session.levelWon.Add([this](const game::PlaySession::LevelResult& result) {
        if (result.saved) End(result.levelKey, true, result.score, result.stars);
    });
    lostId_ = manager->session.levelLost.Add([this] {
        if (game::GameManager* m = manager_.Get())
            End(m->LevelKey, false, m->currentPlayerLevelInfo.Scores, 0);
    });
}

void LevelEndWatch::End(int level, bool won, int score, int stars) {
    RunClaim claim;
    claim.level = level;
    claim.won = won;
    claim.score = score;
    claim.stars = stars;
    claim.endFrame = static_cast<std::uint32_t>(engine::Time::frameCount());
    if (onEnd_) onEnd_(claim);
}

}  // namespace replay
