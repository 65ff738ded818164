#pragma once
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "ui/Panel.h"

namespace game {

/// The two-button camera prompt of the capture screen.
class CameraPopUp : public Panel<CameraPopUp> {
  public:
    engine::Ref<engine::Text> Description;    // scene-set
    engine::Ref<engine::Button> BtnPositive;  // scene-set
    engine::Ref<engine::Button> BtnNegative;  // scene-set
};

}  // namespace game
