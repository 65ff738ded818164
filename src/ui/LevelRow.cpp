/*
 * Rebuilds a row of level buttons by emptying it, creating one button per record and padding the
 * end with invisible ones.
 */
#include "ui/LevelRow.h"

#include "engine/object/GameObject.h"
#include "ui/LevelUIItem.h"

namespace game {

namespace {
// LevelSelectionUIPanel cuts its records into rows with a step of 3, so the two numbers must
// change together.
constexpr int kPerRow = 3;
}

void LevelRow::PopulateData(const std::vector<PlayerLevel>& levelsPerRow) {
    DestroyAllChildern(transform());
    if (levelsPerRow.empty()) return;
    auto add = [this](const PlayerLevel& record, bool stealth) {
        engine::GameObject* item = engine::Instantiate(levelUiItemPrefab, &transform());
        if (auto* button = item ? item->GetComponent<LevelUIItem>() : nullptr)
            button->PopulateData(record, stealth);
    };
    for (const PlayerLevel& record : levelsPerRow) add(record, false);
    // Two records give one filler, three give none. A filler borrows the first record, which the
    // empty check above guarantees.
    for (int i = static_cast<int>(levelsPerRow.size()); i < kPerRow; ++i) add(levelsPerRow.front(), true);
}

void LevelRow::DestroyAllChildern(engine::Transform& argContent) {
    // Destruction waits for the end of the frame, so each child leaves the container first.
    while (argContent.childCount() > 0) {
        engine::Transform* child = argContent.GetChild(0);
        child->SetParent(nullptr);
        Destroy(&child->gameObject());
    }
}

}  // namespace game
