#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/Abilities.h"
#include "core/ShopData.h"
#include "engine/gfx/Color.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/object/Template.h"
#include "ui/Panel.h"
#include "ui/PopUp.h"
#include "ui/PopupDescribe.h"
#include "ui/TabItem.h"

namespace game {

/// The shop: coin and gem balances, a tab per group of the catalogue (none for "Gems") and the offers of the
/// selected tab. A plain offer is bought with one press; an ability offer opens its description, whose
/// confirm buys it. Every result is told in the message pop-up and stored at once.
class ShopUIPanel : public Panel<ShopUIPanel, false> {
  public:
    engine::Ref<engine::Text> coinText;                      // scene-set
    engine::Ref<engine::Text> GemsText;                      // scene-set
    engine::Ref<engine::RectTransform> TabContents;          // scene-set: the offers of the selected tab
    engine::Ref<engine::RectTransform> TabBtnPanel;          // scene-set: the tab buttons
    engine::Color UnSelectedBgColor, SelectedBgColor;        // scene-set
    engine::Color UnSelectedTitleColor, SelectedTitleColor;  // scene-set
    engine::Template TabItemPrefab;                          // scene-set
    engine::Template ShopItemPrefab;                         // scene-set
    std::vector<engine::Ref<TabItem>> AllTabs;               // in creation order
    engine::Ref<PopUp> popUp;                                // scene-set, hidden until used
    engine::Ref<PopupDescribe> popUpDescribe;                // scene-set, hidden until used
    /// The ability offer whose description is open.
    StoreItem selectedStoreItem;
    /// The catalogue grouped by `Key`: groups in the order their key first occurs, entries in catalogue
    /// order.
    std::vector<std::pair<std::string, std::vector<StoreItem>>> AllTabItemsGrouped;

    /// Builds the tabs and shows the first group.
    void PopulateData();
    void AddTab(const std::string& argKey);
    void SelectTab(TabItem& tabItem, bool selected);
    void OnTabSelected(const std::string& selectedKey);
    /// An offer was pressed: a plain one is bought at once, an ability opens its description.
    void OnItemClicked(const StoreItem& argStoreItem);
    /// Fills the description pop-up for an ability's `Name` and opens it.
    void showPopupDescribe(const std::string& name);
    /// The description's confirm: buys `selectedStoreItem`.
    void onPopupConfirm();
    void OnCoin();
    void OnGem();
    static void DestroyAllChildern(engine::Transform& argContent);
    /// Click, then back to the main menu.
    void OnBackPressed();

    /// An ability's `name` (its `Name` in the design data), and the title and text shown for it.
    using AbilityDescription = AbilityShopEntry;
    /// What the description pop-up shows for an ability's `Name`; null for a name it does not know.
    static const AbilityDescription* DescriptionFor(const std::string& name);

  protected:
    void Start() override;
    /// The back key, after every update of the frame.
    void LateUpdate() override;

  private:
    void ShowMessage(const std::string& message);
    const std::vector<StoreItem>* Group(const std::string& key) const;
};

}  // namespace game
