#include "ui/ShopUIPanel.h"

#include "engine/input/Input.h"
#include "ui/UIManager.h"

namespace game {

void ShopUIPanel::OnBackPressed() {
    ClickSound();
    UIManager::instance->OnMainMenu();
}

void ShopUIPanel::LateUpdate() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnBackPressed();
}

}  // namespace game
