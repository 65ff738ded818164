/*
 * Sets the message and hides the box; showing it is left to the caller.
 */
#include "ui/PopUp.h"

#include "engine/object/GameObject.h"

namespace game {

void PopUp::ShowAlertText(const std::string& alert) {
    if (AlertText) AlertText->SetText(alert);
}

void PopUp::CloseButton() {
    gameObject().SetActive(false);
}

}  // namespace game
