#pragma once
#include "ui/Panel.h"

namespace game {

/// The level-complete panel.
class LevelCompleteUIPanel : public Panel<LevelCompleteUIPanel> {};

}  // namespace game
