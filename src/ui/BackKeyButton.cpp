/*
 * Turns the release of Escape into a press of the button beside it, unless that button is not
 * interactable.
 */
#include "ui/BackKeyButton.h"

#include "engine/gui/Button.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"

namespace game {

void BackKeyButton::LateUpdate() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
    if (auto* button = gameObject().GetComponent<engine::Button>(); button && button->IsInteractable())
        button->Press();
}

}  // namespace game
