#pragma once
#include "ui/Panel.h"

namespace game {

/// The in-play HUD: score, streak, ability dock and meter gauge.
class GamePlayUIPanel : public Panel<GamePlayUIPanel> {};

}  // namespace game
