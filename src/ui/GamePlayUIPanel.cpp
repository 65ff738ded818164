/*
 * Runs the HUD's ability button with its dock and fill bar, and the streak labels. A press on the
 * button fills and opens the dock; a press on an entry closes it and asks the UI manager to use
 * that ability, and if one becomes active FillBar polls its remaining time. The sprite on the
 * button doubles as state: ShowsIcon reads its name to decide whether the streak may take or give
 * up the icon and whether the multiplier is written over it. Filling and clearing the dock are
 * coroutines that look at it again after each wait.
 */
#include "ui/GamePlayUIPanel.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/Abilities.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "ui/PauseUIPanel.h"
#include "ui/UIManager.h"

namespace game {

namespace {
// Used both to load the icon and, in ShowsIcon, to recognise it, so the loaded sprite has to carry
// this same name.
const std::string kIdleIcon = "Power";

// A dock entry leaves the dock at once (so counting children sees it gone) and is destroyed at the frame's
// end.
void RemoveEntry(engine::Transform& entry) {
    entry.SetParent(nullptr);
    engine::Object::Destroy(&entry.gameObject());
}
}  // namespace

void GamePlayUIPanel::OnEnable() {
    isStreakEnabled = false;
    if (AbilityDock) AbilityDock->gameObject().SetActive(false);
    if (AbilityFill) AbilityFill->gameObject().SetActive(false);
    if (AbilityItem) {
        auto& button = *AbilityItem;
        // The icon is the image on the button's first child; it has to be found before ShowIcon,
        // which does nothing to the picture without it.
        if (button.transform().childCount() > 0)
            AbilityItemImg = button.transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
        ShowIcon(kIdleIcon);
        // OnEnable can run again on the same button. Clearing first leaves one ToggleDock
        // listener; with two, a single press would open the dock and at once start emptying it.
        button.onClick.RemoveAllListeners();
    }
    if (SoundManager::instance) SoundManager::instance->PlayButtonSound();
    if (AbilityItem) AbilityItem->onClick.AddListener([this] { ToggleDock(); });
    if (TargetText && GameManager::instance)
        TargetText->SetText(std::to_string(GameManager::instance->currentLevelInfo.TargetScore));
}

void GamePlayUIPanel::ToggleDock() {
    ClickSound();
    if (!AbilityDock) return;
    if (AbilityDock->gameObject().activeSelf()) {
        StartCoroutine(ClearAbilityDock());
    } else {
        // Started before the dock is activated, so the old entries are gone and the first new one
        // is in place when it opens.
        StartCoroutine(fillAbilityDock());
        AbilityDock->gameObject().SetActive(true);
    }
}

engine::Routine GamePlayUIPanel::fillAbilityDock() {
    if (!AbilityDock) co_return;
    while (AbilityDock->childCount() > 0) RemoveEntry(*AbilityDock->GetChild(0));
    // A copy: the design data may be read again while the sequence waits.
    const auto abilities = GameManager::instance->gameData.Abilities;
    for (const auto& ability : abilities) {
        // The dock can be destroyed during the wait at the end of the previous pass, so it is
        // tested again before each entry.
        if (!AbilityDock) co_return;
        engine::GameObject* entry = engine::Instantiate(AbilityBtnPrefab, AbilityDock.Get());
        auto* button = entry->GetComponent<engine::Button>();
        if (button) button->onClick.RemoveAllListeners();
        engine::Log::Debug("itemKey...{}", ability.Key);
        const std::string key = ability.Key;
        // The key is captured by value because the listener outlives this coroutine and its copy
        // of the abilities.
        if (button) button->onClick.AddListener([this, key] { OnAbilityClicked(key); });
        if (auto* icon = entry->GetComponent<engine::Image>())
            icon->SetSprite(Global::LoadAsset<std::shared_ptr<engine::Sprite>>(AbilityArt(key)));
        entry->SetName(key);
        if (auto* count =
                entry->GetComponentInChildren<engine::Text>(true))  // the first one waits in the closed dock
            count->SetText(std::to_string(std::max(0, Global::GetPlayerBooster(key))));
        co_await engine::WaitForSeconds{0.02f};
    }
}

engine::Routine GamePlayUIPanel::ClearAbilityDock() {
    while (AbilityDock) {
        // The emptiness test relies on RemoveEntry detaching at once. Five entries take five
        // passes with a wait after each, and the sixth pass closes the dock.
        if (AbilityDock->childCount() == 0) {
            AbilityDock->gameObject().SetActive(false);
            co_return;
        }
        RemoveEntry(*AbilityDock->GetChild(0));
        co_await engine::WaitForSeconds{0.02f};
    }
}

void GamePlayUIPanel::OnAbilityClicked(const std::string& key) {
    engine::Log::Debug("OnAbilityClicked...{}", key);
    ClickSound();
    auto& manager = *GameManager::instance;
    // Locked before the ability is asked for; OnAbilityEnd is what makes the button usable again.
    if (AbilityItem) AbilityItem->SetInteractable(false);
    // Hides the dock with its entries still inside; fillAbilityDock removes them at the next
    // opening.
    if (AbilityDock) AbilityDock->gameObject().SetActive(false);
    // Read before the call below, which can itself end a running ability and leave activeAbility
    // empty.
    const bool running = manager.activeAbility.has_value();
    // Without one to use, the session ends a running ability the whole way (its camera, effects and sound)
    // and a running streak; the HUD comes back to its idle look either way.
    if (!UIManager::instance->onActivityBtnClicked(key)) {
        if (!running) OnAbilityEnd();
        return;
    }
    ShowIcon(key);
    // Without an active ability there is no remaining time to draw, so only the icon changes.
    if (!manager.activeAbility) return;
    engine::Log::Debug("GameManager.instance.activeAbility {}", manager.activeAbility->Duration);
    engine::Log::Debug("GameManager.instance.activeAbility {}", manager.activeAbility->Key);
    ActiveAbilityTime = static_cast<float>(manager.activeAbility->Duration);
    // An ability that runs a time of its own (the streak boost) has its bar drawn for that time.
    if (const AbilityRecord* record = StartingRecord(*manager.activeAbility); record && record->seconds > 0)
        ActiveAbilityTime = record->seconds;
    StartCoroutine(FillBar());
    if (ActiveAbilityTime > 0 && AbilityFill) AbilityFill->gameObject().SetActive(true);
}

engine::Routine GamePlayUIPanel::FillBar() {
    for (;;) {
        co_await engine::WaitForSeconds{0.1f};
        // Looked up afresh after each wait, since the ability may have ended or been replaced
        // meanwhile.
        const auto& ability = GameManager::instance->activeAbility;
        if (!ability) break;
        // The fill is the share of time left: 4 s remaining of 10 gives 0.4. The test for a time
        // above zero keeps the division valid.
        if (ActiveAbilityTime > 0 && AbilityFill)
            AbilityFill->SetFillAmount(ability->remainingTime / ActiveAbilityTime);
        // The bar goes once 0.2 s or less remain, so it does not wait for the ability itself to be
        // cleared.
        if (ability->remainingTime <= 0.2f) break;
    }
    if (AbilityFill) AbilityFill->gameObject().SetActive(false);
}

void GamePlayUIPanel::OnAbilityEnd() {
    engine::Log::Debug("OnAbilityEnd...");
    ShowIcon(kIdleIcon);
    if (AbilityItem) AbilityItem->SetInteractable(true);
}

void GamePlayUIPanel::ActiveStrekMultplier(int multiplier) {
    if (StreakMuliplierText) {
        StreakMuliplierText->SetText(std::to_string(multiplier) + "X");
        StreakMuliplierText->gameObject().SetActive(true);
    }
    isStreakEnabled = true;
    streakMultiplier = multiplier;
    // Comes last because it reads both the flag and the multiplier set just above.
    RefreshStreakIconText();
}

void GamePlayUIPanel::DeActiveStrekMultplier() {
    engine::Log::Debug("DeActiveStrekMultplier...");
    if (StreakMuliplierText) StreakMuliplierText->gameObject().SetActive(false);
    isStreakEnabled = false;
    // Only the streak's own icon is replaced; the icon of another ability in use stays.
    if (ShowsIcon(Global::StreakMultiplier)) ShowIcon(kIdleIcon);
    RefreshStreakIconText();
}

void GamePlayUIPanel::ChangeSpriteOfAbility(const std::string& key) {
    if (key != Global::StreakMultiplier || ShowsIcon(kIdleIcon)) ShowIcon(key);
    if (AbilityDock) AbilityDock->gameObject().SetActive(false);
}

void GamePlayUIPanel::OnPauseClick() {
    ClickSound();
    UIManager::instance->OnPauseButtonClick();
}

void GamePlayUIPanel::OnBackPressed() {
    // The back key toggles between pausing and resuming; in other states it does nothing.
    const GameState state = GameManager::instance->gameState;
    if (state == GameState::STATE_GAMEPLAY)
        OnPauseClick();
    else if (state == GameState::STATE_PAUSED && PauseUIPanel::instance)
        PauseUIPanel::instance->OnResume();
}

void GamePlayUIPanel::LateUpdate() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnBackPressed();
}

void GamePlayUIPanel::ShowIcon(const std::string& spriteName) {
    if (AbilityItemImg)
        AbilityItemImg->SetSprite(Global::LoadAsset<std::shared_ptr<engine::Sprite>>(AbilityArt(spriteName)));
    // Whether the multiplier label shows depends on the icon, so a change of icon has to
    // re-evaluate it.
    RefreshStreakIconText();
}

void GamePlayUIPanel::RefreshStreakIconText() {
    if (!StreakIconText) return;
    const bool shown = isStreakEnabled && ShowsIcon(Global::StreakMultiplier);
    if (shown) StreakIconText->SetText(std::to_string(streakMultiplier) + "X");
    StreakIconText->gameObject().SetActive(shown);
}

bool GamePlayUIPanel::ShowsIcon(const std::string& spriteName) const {
    // A button with no image or no sprite yet counts as showing no icon at all.
    return AbilityItemImg && AbilityItemImg->sprite() && AbilityItemImg->sprite()->name == spriteName;
}

}  // namespace game
