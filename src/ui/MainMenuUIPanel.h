#pragma once
#include "ui/Panel.h"

namespace game {

/// The main menu.
class MainMenuUIPanel : public Panel<MainMenuUIPanel, false> {};

}  // namespace game
