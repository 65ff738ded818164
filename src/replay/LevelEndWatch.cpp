#include "replay/LevelEndWatch.h"

#include "core/GameManager.h"
#include "engine/time/Time.h"
#include "ui/LevelCompleteUIPanel.h"

namespace replay {

using game::GameState;

LevelEndWatch::LevelEndWatch(std::function<void(const RunClaim&)> onEnd) : onEnd_(std::move(onEnd)) {
    engine::FrameLoop::AddSystem(this);
}

LevelEndWatch::~LevelEndWatch() {
    engine::FrameLoop::RemoveSystem(this);
}

// After LateUpdate: a win and a loss are both decided by then in the frame they happen (in a physics step's
// contact or a meter's update), and the result's record holds its stars. Both end in STATE_OVER; a win
// passes LEVEL_COMPLETE on the way and shows its card.
void LevelEndWatch::Render() {
    const game::GameManager* manager = game::GameManager::instance.Get();
    const GameState now = manager ? manager->gameState : GameState::LOGIN;
    const GameState before = last_;
    last_ = now;
    if (now == before || (now != GameState::LEVEL_COMPLETE && now != GameState::STATE_OVER)) return;
    RunClaim claim;
    claim.level = manager->LevelKey;
    claim.won = static_cast<bool>(game::LevelCompleteUIPanel::instance);
    claim.score = manager->currentPlayerLevelInfo.Scores;
    claim.stars = claim.won ? manager->currentPlayerLevelInfo.Stars : 0;
    claim.endFrame = static_cast<std::uint32_t>(engine::Time::frameCount());
    if (onEnd_) onEnd_(claim);
}

}  // namespace replay
