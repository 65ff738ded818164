/*
 * Fills one shop offer from a catalogue entry and reports presses on it. PopulateData keeps its
 * own copy of the entry, binds the button to it, chooses pictures and texts by whether the entry
 * is an ability, and ends with ShowLock, which sets the look for a locked or an open offer. Scene
 * references that are not set are skipped.
 */
#include "ui/ShopItem.h"

#include <fmt/format.h>

#include "core/Abilities.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/object/GameObject.h"

namespace game {

void ShopItem::PopulateData(const StoreItem& item, std::function<void(const StoreItem&)> OnClick) {
    mItem = item;
    if (TabBtn) {
        TabBtn->onClick.RemoveAllListeners();
        // The entry is read from mItem at the press, not captured, so the callback gets whatever
        // the offer holds then.
        TabBtn->onClick.AddListener([self = engine::Ref<ShopItem>(this), OnClick = std::move(OnClick)] {
            if (self && OnClick) OnClick(self->mItem);
        });
    }
    const bool ability = mItem.Key == "Abilities";
    // A Key of "Gems" with a Value of 50 gives "BuyGems50"; an ability uses its SubKey without the
    // amount.
    gameObject().SetName("Buy" + (ability ? mItem.SubKey : mItem.Key + std::to_string(mItem.Value)));
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    const std::string goods = ability ? AbilityArt(mItem.SubKey) : "Sprites/" + mItem.Key;
    if (BuyItem) BuyItem->SetSprite(Global::LoadAsset<SpritePtr>(goods));
    if (SellItem) {
        if (ability)
            SellItem->SetSprite(
                Global::LoadAsset<SpritePtr>(fmt::format("Sprites/{}", CurrencyKey(mItem.Currency))));
        SellItem->gameObject().SetActive(ability);
    }
    if (currencyTxt) {
        currencyTxt->gameObject().SetActive(!ability);
        if (!ability) currencyTxt->SetText(mItem.localCurrency);
    }
    // Up to 7 significant digits, no trailing zeros: 100 shows 100, 2.5 shows 2.5.
    if (CostText) CostText->SetText(fmt::format("{:.7g}", mItem.Cost));
    if (ValueText) ValueText->SetText(fmt::format("X{}", mItem.Value));
    // A negative stored count marks an ability as locked; 0 means unlocked with none left, so it
    // can be bought.
    ShowLock(ability && Global::GetPlayerBooster(mItem.SubKey) < 0);
}

void ShopItem::ShowLock(bool on) {
    locked_ = on;
    if (PriceLine) PriceLine->SetActive(!on);
    if (LockedLine) LockedLine->SetActive(on);
    if (PricePlate && (on ? LockedPlate : OpenPlate)) PricePlate->SetSprite(on ? LockedPlate : OpenPlate);
    if (BuyItem) BuyItem->SetColor(on ? engine::Color{1, 1, 1, 0.55f} : engine::Color::white());
    if (!on || !LockedText) return;
    const GameData::LevelInfo* grants =
        GameManager::instance ? GameManager::instance->gameData.FindLevelUnlocking(mItem.SubKey) : nullptr;
    LockedText->SetText(grants ? fmt::format("Level {:02}", grants->Key) : std::string("Locked"));
}

}  // namespace game
