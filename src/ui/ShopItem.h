#pragma once
#include <functional>

#include "core/ShopData.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/object/Component.h"

namespace game {

/// One offer of the shop: what the player gets, how many, and its price.
class ShopItem : public engine::Component {
  public:
    engine::Ref<engine::Image> BuyItem;     // scene-set: what the player gets
    engine::Ref<engine::Image> SellItem;    // scene-set: the currency paid
    engine::Ref<engine::Text> currencyTxt;  // scene-set
    engine::Ref<engine::Text> CostText;     // scene-set
    engine::Ref<engine::Text> ValueText;    // scene-set
    engine::Ref<engine::Button> TabBtn;     // scene-set: the offer's button
    /// A locked ability: its plate goes grey, the price gives way to a padlock and the level that grants it.
    engine::Ref<engine::Image> PricePlate;                   // scene-set
    std::shared_ptr<engine::Sprite> OpenPlate, LockedPlate;  // scene-set: its picture either way
    engine::Ref<engine::GameObject> PriceLine;               // scene-set: the price, hidden while locked
    engine::Ref<engine::GameObject> LockedLine;              // scene-set: shown while locked
    engine::Ref<engine::Text> LockedText;                    // scene-set: "Level 05"
    StoreItem mItem;

    /// Shows `item` and calls `OnClick(item)` when pressed (its button's only listener).
    void PopulateData(const StoreItem& item, std::function<void(const StoreItem&)> OnClick);
    /// Whether the offer shows as locked (an ability the player has not unlocked yet).
    bool locked() const { return locked_; }

  private:
    void ShowLock(bool on);
    bool locked_ = false;
};

}  // namespace game
