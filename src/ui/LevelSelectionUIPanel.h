#pragma once
#include "ui/Panel.h"

namespace game {

/// Level selection: rows of levels with stars and locks.
class LevelSelectionUIPanel : public Panel<LevelSelectionUIPanel> {};

}  // namespace game
