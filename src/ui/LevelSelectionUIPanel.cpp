#include "ui/LevelSelectionUIPanel.h"

#include "engine/input/Input.h"
#include "ui/UIManager.h"

namespace game {

void LevelSelectionUIPanel::OnBackPressed() {
    ClickSound();
    UIManager::instance->OnMainMenu();
}

void LevelSelectionUIPanel::LateUpdate() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnBackPressed();
}

}  // namespace game
