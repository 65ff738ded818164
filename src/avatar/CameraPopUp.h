#pragma once
#include "ui/Panel.h"

namespace game {

/// The two-button camera prompt of the capture screen.
class CameraPopUp : public Panel<CameraPopUp> {};

}  // namespace game
