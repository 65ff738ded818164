/*
 * Shows the catalogue as tabs of offers and carries out purchases. PopulateData groups the entries
 * by key, builds the tabs and opens the first group; selecting a tab rebuilds the offer list, and
 * each offer reports its press to OnItemClicked. A plain offer is paid for there, while an ability
 * is kept in selectedStoreItem until onPopupConfirm finishes the purchase. Both paths check the
 * balance first, then credit the goods and charge the price inside one SaveScope. The game manager
 * must exist before Start runs, because the catalogue is read through it without a check.
 */
#include "ui/ShopUIPanel.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/Saturating.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "ui/LevelRow.h"
#include "ui/ShopItem.h"
#include "ui/UIManager.h"

namespace game {

namespace {

// Matches the ability's Key, which offers carry as SubKey, not its display Name. The result points
// into the game manager's own list, so use it at once and do not store it.
const GameData::Ability* FindAbility(const std::string& key) {
    for (const auto& ability : GameManager::instance->gameData.Abilities)
        if (ability.Key == key) return &ability;
    return nullptr;
}

std::string CurrencyName(const StoreItem& item) {
    return std::string(CurrencyKey(item.Currency));
}

// Charges the price of `item`: its cost truncated towards zero, although buying needs the whole cost.
void Charge(const StoreItem& item) {
    const std::string currency = CurrencyName(item);
    Global::SetPlayerBooster({currency, Global::GetPlayerBooster(currency) - static_cast<int>(item.Cost)});
}

// The sum stops at the integer limit instead of overflowing. A locked ability's negative count
// would be added to like any other, so onPopupConfirm must turn locked abilities away before
// calling this.
void Credit(const std::string& key, int value) {
    Global::SetPlayerBooster({key, engine::SaturatingAdd(Global::GetPlayerBooster(key), value)});
}

bool CanAfford(const StoreItem& item) {
    // The balance is compared with the untruncated cost: a cost of 2.5 is refused at a balance of
    // 2 and accepted at 3, where Charge then takes 2 and leaves 1.
    return !(item.Cost > static_cast<float>(Global::GetPlayerBooster(CurrencyName(item))));
}
}  // namespace

void ShopUIPanel::Start() {
    PopulateData();
    OnCoin();
    OnGem();
}

void ShopUIPanel::PopulateData() {
    AllTabItemsGrouped.clear();
    for (const StoreItem& item : GameManager::instance->shopData.ShopItems) {
        // Entries with keys A, B, A end up as two groups: A with the first and third entry, then B
        // with the second. A sorted map would lose this order, which also decides the order of the
        // tabs and which group opens first.
        auto group = std::find_if(AllTabItemsGrouped.begin(), AllTabItemsGrouped.end(),
                                  [&](const auto& g) { return g.first == item.Key; });
        if (group == AllTabItemsGrouped.end())
            group = AllTabItemsGrouped.emplace(group, item.Key, std::vector<StoreItem>{});
        group->second.push_back(item);
    }
    AllTabs.clear();
    if (TabBtnPanel) DestroyAllChildern(*TabBtnPanel);
    for (const auto& [key, items] : AllTabItemsGrouped) {
        engine::Log::Debug("tab...{}", key);
        // The gem group gets no button but stays in AllTabItemsGrouped, so OnTabSelected can still
        // list its offers when given that key.
        if (key != Global::Gems) AddTab(key);
    }
    if (!AllTabItemsGrouped.empty()) OnTabSelected(AllTabItemsGrouped.front().first);
}

void ShopUIPanel::AddTab(const std::string& argKey) {
    engine::GameObject* object = engine::Instantiate(TabItemPrefab, TabBtnPanel.Get());
    auto* tab = object ? object->GetComponent<TabItem>() : nullptr;
    if (!tab) return;
    // A new tab starts in the unselected colours; PopulateData highlights one only after all tabs
    // exist.
    SelectTab(*tab, false);
    AllTabs.emplace_back(tab);
    tab->PopulateData(argKey, [self = engine::Ref<ShopUIPanel>(this)](const std::string& key) {
        if (self) self->OnTabSelected(key);
    });
}

void ShopUIPanel::SelectTab(TabItem& tabItem, bool selected) {
    if (!selected) {
        tabItem.ReSetColors(UnSelectedTitleColor, UnSelectedBgColor);
        return;
    }
    // The other tabs are reset first, so at most one tab in the bar is highlighted.
    for (auto& tab : AllTabs)
        if (tab && tab.Get() != &tabItem) tab->ReSetColors(UnSelectedTitleColor, UnSelectedBgColor);
    tabItem.ReSetColors(SelectedTitleColor, SelectedBgColor);
}

void ShopUIPanel::OnTabSelected(const std::string& selectedKey) {
    // The old offers go before the key is looked up, so a key without a group leaves the list
    // empty.
    if (TabContents) DestroyAllChildern(*TabContents);
    engine::Log::Debug("OnTabSelected...");
    for (auto& tab : AllTabs)
        if (tab && tab->mKey == selectedKey) {
            SelectTab(*tab, true);
            break;
        }
    engine::Log::Debug("OnTabSelected selectedKey ...{}", selectedKey);
    const std::vector<StoreItem>* group = Group(selectedKey);
    if (!group) return;
    engine::Log::Debug("OnTabSelected ContainsKey inside...");
    for (const StoreItem& entry : *group) {
        engine::GameObject* object = engine::Instantiate(ShopItemPrefab, TabContents.Get());
        if (auto* offer = object ? object->GetComponent<ShopItem>() : nullptr)
            offer->PopulateData(entry, [self = engine::Ref<ShopUIPanel>(this)](const StoreItem& item) {
                if (self) self->OnItemClicked(item);
            });
    }
}

void ShopUIPanel::OnItemClicked(const StoreItem& argStoreItem) {
    ClickSound();
    if (argStoreItem.Key != "Abilities") {
        if (!CanAfford(argStoreItem)) {
            ShowMessage("You Don't Have sufficient " + CurrencyName(argStoreItem));
            return;
        }
        {
            Global::SaveScope
                oneSave;  // the goods and their price in one write: a crash keeps both or neither
            Credit(argStoreItem.Key, argStoreItem.Value);
            Charge(argStoreItem);
        }
        ShowMessage("Transaction successful, you got " + std::to_string(argStoreItem.Value) + " " +
                    argStoreItem.Key);
        // No per-frame refresh exists in this panel, so each purchase has to rewrite the balances
        // itself.
        OnCoin();
        OnGem();
        return;
    }
    // Copied, because the confirm comes in a later call, when the pressed offer that owns the
    // original may already be gone.
    selectedStoreItem = argStoreItem;
    const GameData::Ability* ability = FindAbility(argStoreItem.SubKey);
    if (!ability) return;
    engine::Log::Debug("ABILITIES name {}", ability->Name);
    showPopupDescribe(ability->Name);
}

const ShopUIPanel::AbilityDescription* ShopUIPanel::DescriptionFor(const std::string& name) {
    const AbilityRecord* record = FindAbilityByShopName(name);
    return record ? &record->shop : nullptr;
}

void ShopUIPanel::showPopupDescribe(const std::string& name) {
    if (!popUpDescribe) return;
    // An unknown name keeps the title and text the pop-up last had.
    if (const AbilityDescription* d = DescriptionFor(name)) {
        popUpDescribe->ShowTitleText(d->title);
        popUpDescribe->ShowAlertText(d->text);
    }
    popUpDescribe->gameObject().SetActive(true);
}

void ShopUIPanel::onPopupConfirm() {
    // This is the entry OnItemClicked stored when the description was opened. The balance is
    // checked before the lock, so a player short of money hears about the money even when the
    // ability is locked too.
    const StoreItem& item = selectedStoreItem;
    const GameData::Ability* ability = FindAbility(item.SubKey);
    if (!ability) return;
    if (!CanAfford(item)) {
        ShowMessage("You Don't Have sufficient " + CurrencyName(item));
        return;
    }
    const int owned = Global::GetPlayerBooster(item.SubKey);
    engine::Log::Debug("GetPlayerBooster...{}", owned);
    // Crediting 1 to a count of -1 would give 0 and so unlock the ability by purchase; returning
    // here prevents that.
    if (owned < 0) {
        // Still locked: completing the level that grants it unlocks it.
        const GameData::LevelInfo* grants =
            GameManager::instance ? GameManager::instance->gameData.FindLevelUnlocking(item.SubKey) : nullptr;
        ShowMessage("Ability Locked '" + ability->Name + "'" +
                    (grants ? fmt::format("\nWin Level {:02} to unlock it.", grants->Key) : std::string()));
        return;
    }
    {
        // The enclosing block ends the scope, and with it the combined write, before success is
        // reported.
        Global::SaveScope oneSave;  // the goods and their price in one write: a crash keeps both or neither
        Credit(item.SubKey, item.Value);
        Charge(item);
    }
    // Bought: the description has done its job; after a refusal it stays, to try again.
    if (popUpDescribe) popUpDescribe->gameObject().SetActive(false);
    ShowMessage("Transaction successful, you got " + std::to_string(item.Value) + " " + ability->Name);
    OnCoin();
    OnGem();
}

void ShopUIPanel::OnCoin() {
    ClickSound();
    if (coinText) coinText->SetText(std::to_string(Global::GetPlayerBooster(Global::Coins)));
}

void ShopUIPanel::OnGem() {
    ClickSound();
    if (GemsText) GemsText->SetText(std::to_string(Global::GetPlayerBooster(Global::Gems)));
}

void ShopUIPanel::DestroyAllChildern(engine::Transform& argContent) {
    LevelRow::DestroyAllChildern(argContent);
}

void ShopUIPanel::OnBackPressed() {
    ClickSound();
    UIManager::instance->OnMainMenu();
}

void ShopUIPanel::LateUpdate() {
    // The key goes through the same handler as the back button, so both click and leave the same
    // way.
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnBackPressed();
}

void ShopUIPanel::ShowMessage(const std::string& message) {
    if (!popUp) return;
    popUp->ShowAlertText(message);
    popUp->gameObject().SetActive(true);
}

const std::vector<StoreItem>* ShopUIPanel::Group(const std::string& key) const {
    for (const auto& [groupKey, items] : AllTabItemsGrouped)
        if (groupKey == key) return &items;
    return nullptr;
}

}  // namespace game
