#include "ui/LevelUIItem.h"

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "engine/gui/Button.h"
#include "ui/UIManager.h"

namespace game {

void LevelUIItem::PopulateData(const PlayerLevel& levelInfo, bool stealth) {
    if (!levelInfo.Unlocked && lockImage) lockImage->SetActive(true);
    engine::Transform& self = transform();
    if (stealth) {
        for (int i = 0; i < self.childCount(); ++i) self.GetChild(i)->gameObject().SetActive(false);
        if (auto* image = gameObject().GetComponent<engine::Image>()) {
            image->SetColor({0, 0, 0, 0});
            // A filler only keeps the row three wide; a press on empty space starts nothing.
            image->SetRaycastTarget(false);
        }
        if (auto* button = gameObject().GetComponent<engine::Button>()) button->SetInteractable(false);
        filler_ = true;
        gameObject().SetName("Filler");
    } else {
        const std::string caption = fmt::format("Level {:02}", levelInfo.LevelID);
        if (Level) Level->SetText(caption);
        for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
            const std::size_t face = i < levelInfo.Stars ? 0 : 1;
            if (stars[i] && face < starSprites.size()) stars[i]->SetSprite(starSprites[face]);
        }
        gameObject().SetName(fmt::format("Level{:02}", levelInfo.LevelID));
    }
    mlevelInfo = levelInfo;
}

void LevelUIItem::ClickOnLevel() {
    if (filler_) return;
    if (SoundManager::instance) SoundManager::instance->PlayHitSound();
    if (mlevelInfo.Unlocked) UIManager::instance->OnLevelSelected(mlevelInfo.LevelID);
}

}  // namespace game
