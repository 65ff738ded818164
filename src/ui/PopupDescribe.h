#pragma once
#include <string>

#include "engine/gui/Text.h"
#include "engine/object/Component.h"

namespace game {

/// A titled description box whose confirm control the shop binds.
class PopupDescribe : public engine::Component {
  public:
    engine::Ref<engine::Text> AlertText;  // scene-set
    engine::Ref<engine::Text> TitleText;  // scene-set

    void ShowAlertText(const std::string& alert);
    void ShowTitleText(const std::string& title);
    /// Hides the box without confirming (bound to its close control).
    void CloseButton();
};

}  // namespace game
