/*
 * Turns one level record into a tile, or into an invisible filler, and answers presses on it.
 * PopulateData keeps the record for ClickOnLevel, which either starts the level or, when it is
 * locked, asks the selection panel for its hint and shakes the tile.
 */
#include "ui/LevelUIItem.h"

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "engine/gui/Button.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/UIManager.h"

namespace game {

void LevelUIItem::PopulateData(const PlayerLevel& levelInfo, bool stealth) {
    if (!levelInfo.Unlocked && lockImage) lockImage->SetActive(true);
    engine::Transform& self = transform();
    if (stealth) {
        // Runs after the lock was switched on above, so a filler made from a locked record hides
        // its lock too.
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
            // One earned and one unearned face serve all slots: with two stars, three slots use
            // faces 0, 0 and 1.
            const std::size_t face = i < levelInfo.Stars ? 0 : 1;
            if (stars[i] && face < starSprites.size()) stars[i]->SetSprite(starSprites[face]);
        }
        ShowWorld(levelInfo.LevelID);
        gameObject().SetName(fmt::format("Level{:02}", levelInfo.LevelID));
    }
    mlevelInfo = levelInfo;
}

void LevelUIItem::ShowWorld(int levelID) {
    const GameData::LevelInfo* level =
        GameManager::instance ? GameManager::instance->gameData.FindLevel(levelID) : nullptr;
    // A level the game data does not know keeps the template's world text and tile.
    if (!level) return;
    if (World) World->SetText(level->Scene);
    const auto tile = worldTiles.find(level->Scene);
    if (tile == worldTiles.end() || !tile->second) return;
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->SetSprite(tile->second);
}

void LevelUIItem::ClickOnLevel() {
    if (filler_) return;
    if (SoundManager::instance) SoundManager::instance->PlayHitSound();
    if (mlevelInfo.Unlocked) return UIManager::instance->OnLevelSelected(mlevelInfo.LevelID);
    if (LevelSelectionUIPanel::instance) LevelSelectionUIPanel::instance->ShowLockedHint(mlevelInfo.LevelID);
    // A second shake over a running one would have both setting the angle, so further presses only
    // renew the hint.
    if (!wiggling_) StartCoroutine(Wiggle());
}

engine::Routine LevelUIItem::Wiggle() {
    wiggling_ = true;
    // Six angles held for three frames each make 18 frames, swinging less and less; the closing 0
    // leaves the tile upright.
    for (const float degrees : {9.0f, -8.0f, 6.0f, -4.0f, 2.0f, 0.0f}) {
        transform().SetLocalEulerAngles({0, 0, degrees});
        for (int frame = 0; frame < 3; ++frame) co_await engine::NextFrame{};
    }
    wiggling_ = false;
}

}  // namespace game
