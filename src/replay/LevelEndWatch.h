#pragma once
#include <functional>

#include "core/GameState.h"
#include "engine/time/FrameLoop.h"
#include "replay/RunRecord.h"

namespace replay {

/// Sees each level end (won or lost) in the frame it happens, at the same point of every frame, so that a
/// recording and its replay read the outcome alike. Ticked by the frame loop while it lives.
class LevelEndWatch final : public engine::FrameSystem {
  public:
    explicit LevelEndWatch(std::function<void(const RunClaim&)> onEnd);
    ~LevelEndWatch() override;
    LevelEndWatch(const LevelEndWatch&) = delete;
    LevelEndWatch& operator=(const LevelEndWatch&) = delete;

  private:
    void Render() override;
    std::function<void(const RunClaim&)> onEnd_;
    game::GameState last_ = game::GameState::LOGIN;
};

}  // namespace replay
