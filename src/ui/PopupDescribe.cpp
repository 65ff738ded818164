/*
 * Fills in the title and text of a box and hides it; activating it is the caller's task.
 */
#include "ui/PopupDescribe.h"

#include "engine/object/GameObject.h"

namespace game {

void PopupDescribe::ShowAlertText(const std::string& alert) {
    if (AlertText) AlertText->SetText(alert);
}

void PopupDescribe::ShowTitleText(const std::string& title) {
    if (TitleText) TitleText->SetText(title);
}

void PopupDescribe::CloseButton() {
    gameObject().SetActive(false);
}

}  // namespace game
