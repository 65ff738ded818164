/*
 * Builds the level grid from the stored progress and shows a timed hint for locked levels.
 * PopulateUI leaves the filtered records in `playerLevels`, which ShowLockedHint later searches
 * for the level that opens the pressed one; LateUpdate counts the hint down and handles the back
 * key.
 */
#include "ui/LevelSelectionUIPanel.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "ui/LevelRow.h"
#include "ui/UIManager.h"

namespace game {

void LevelSelectionUIPanel::PopulateUI() {
    if (!Content) return;
    // The old rows go first, so a rebuild does not add a second grid below them.
    DestroyAllChildern(*Content);
    playerLevels = Global::GetPlayerLevels();
    // Records of levels this version no longer has stay stored (they are the player's) but get no tile, and
    // a level has one tile however many records name it.
    if (GameManager::instance) {
        std::set<int> shown;
        std::erase_if(playerLevels, [&](const PlayerLevel& level) {
            // A failed insert marks a repeated ID, so the first record of a level is the one kept.
            return !GameManager::instance->gameData.FindLevel(level.LevelID) ||
                   !shown.insert(level.LevelID).second;
        });
    }
    // Seven records make rows of 3, 3 and 1; the min below stops the last row at the end of the
    // list.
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

void LevelSelectionUIPanel::ShowLockedHint(int levelID) {
    if (!LockedHint) return;
    // Levels open one after another: the one before opens this one.
    const auto opener = std::find_if(playerLevels.rbegin(), playerLevels.rend(),
                                     [&](const PlayerLevel& level) { return level.LevelID < levelID; });
    LockedHint->SetText(opener == playerLevels.rend()
                            ? fmt::format("Level {:02} is locked", levelID)
                            : fmt::format("Win Level {:02} to open Level {:02}", opener->LevelID, levelID));
    LockedHint->gameObject().SetActive(true);
    // Another press while the hint is up starts the three seconds again.
    hintLeft_ = 3;
}

void LevelSelectionUIPanel::LateUpdate() {
    if (LockedHint && hintLeft_ > 0) {
        hintLeft_ -= engine::Time::unscaledDeltaTime();
        if (hintLeft_ <= 0) LockedHint->gameObject().SetActive(false);
    }
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnBackPressed();
}

}  // namespace game
