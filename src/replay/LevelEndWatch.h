#pragma once
#include <functional>

#include "core/GameManager.h"
#include "engine/object/Ref.h"
#include "engine/time/FrameLoop.h"
#include "replay/RunRecord.h"

namespace replay {

/// Hears each level's end from the play session: a win once its progress went out in one save (a win whose
/// save failed is not passed on: nothing outside the progress file counts it), a loss as it happens; in the
/// frame it happens, so that a recording and its replay read the outcome alike. Listens to the game manager
/// of the start-up scene from the first frame on.
class LevelEndWatch final : public engine::FrameSystem {
  public:
    explicit LevelEndWatch(std::function<void(const RunClaim&)> onEnd);
    ~LevelEndWatch() override;
    LevelEndWatch(const LevelEndWatch&) = delete;
    LevelEndWatch& operator=(const LevelEndWatch&) = delete;

  private:
    void BeginFrame() override;
    void Unsubscribe();
    void End(int level, bool won, int score, int stars);
    std::function<void(const RunClaim&)> onEnd_;
    engine::Ref<game::GameManager> manager_;
    int wonId_ = -1, lostId_ = -1;
};

}  // namespace replay
