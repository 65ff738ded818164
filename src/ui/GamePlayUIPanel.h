#pragma once
#include "ui/Panel.h"

namespace game {

/// The in-play HUD: score, streak, ability dock and meter gauge.
class GamePlayUIPanel : public Panel<GamePlayUIPanel> {
  public:
    /// A streak multiplier is showing.
    bool isStreakEnabled = false;

    /// A streak earned by hits is over: its counters go back to the first step.
    void DeActiveStrekMultplier();
};

}  // namespace game
