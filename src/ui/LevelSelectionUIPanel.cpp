#include "ui/LevelSelectionUIPanel.h"

#include "core/Global.h"
#include "engine/input/Input.h"
#include "ui/LevelRow.h"
#include "ui/UIManager.h"

namespace game {

void LevelSelectionUIPanel::PopulateUI() {
    if (!Content) return;
    DestroyAllChildern(*Content);
    playerLevels = Global::GetPlayerLevels();
    for (std::size_t i = 0; i < playerLevels.size(); i += 3) {
        std::vector<PlayerLevel> row(
            playerLevels.begin() + static_cast<std::ptrdiff_t>(i),
            playerLevels.begin() + static_cast<std::ptrdiff_t>(std::min(i + 3, playerLevels.size())));
        engine::GameObject* object = engine::Instantiate(LevelRowPrefab, Content.Get());
        if (auto* levelRow = object ? object->GetComponent<LevelRow>() : nullptr) levelRow->PopulateData(row);
    }
}

void LevelSelectionUIPanel::DestroyAllChildern(engine::Transform& argContent) {
    LevelRow::DestroyAllChildern(argContent);
}

void LevelSelectionUIPanel::OnBackPressed() {
    ClickSound();
    UIManager::instance->OnMainMenu();
}

void LevelSelectionUIPanel::LateUpdate() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnBackPressed();
}

}  // namespace game
