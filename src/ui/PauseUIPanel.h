#pragma once
#include "ui/Panel.h"

namespace game {

/// The pause panel, and the settings panel it also drives.
class PauseUIPanel : public Panel<PauseUIPanel> {};

}  // namespace game
