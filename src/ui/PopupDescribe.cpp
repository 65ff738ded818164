#include "ui/PopupDescribe.h"

namespace game {

void PopupDescribe::ShowAlertText(const std::string& alert) {
    if (AlertText) AlertText->SetText(alert);
}

void PopupDescribe::ShowTitleText(const std::string& title) {
    if (TitleText) TitleText->SetText(title);
}

}  // namespace game
