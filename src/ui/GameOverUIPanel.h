#pragma once
#include "ui/Panel.h"

namespace game {

/// The game-over panel over the HUD.
class GameOverUIPanel : public Panel<GameOverUIPanel> {};

}  // namespace game
