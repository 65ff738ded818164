#pragma once
#include <string>

#include "engine/gui/Text.h"
#include "engine/object/Component.h"

namespace game {

/// A message box with a close control.
class PopUp : public engine::Component {
  public:
    engine::Ref<engine::Text> AlertText;  // scene-set

    void ShowAlertText(const std::string& alert);
    /// Hides the box (bound to its close control).
    void CloseButton();
};

}  // namespace game
