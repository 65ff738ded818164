// The full-screen menus: the main menu, the level selection with its rows and level buttons, and the shop
// with its tabs and offers.
#include <string>

#include "content/Content.h"
#include "content/UiKit.h"
#include "engine/gfx/Sprite.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/RectMask2D.h"
#include "engine/gui/ScrollRect.h"
#include "services/BannerManager.h"
#include "ui/LevelRow.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/LevelUIItem.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/PopUp.h"
#include "ui/PopupDescribe.h"
#include "ui/SafeAreaBounds.h"
#include "ui/ShopItem.h"
#include "ui/ShopUIPanel.h"
#include "ui/TabItem.h"

namespace content {

using engine::GameObject;
using engine::Vec2;

namespace {
// The level button's picture is 256 x 288; the tile is shown a little larger.
constexpr Vec2 kTile{280, 326};
// Three tiles and two gaps of a row fit the narrowest stage (about 900 units on a 2:5 phone).
constexpr float kTileGap = 20;
// A shop offer: narrow enough for the offers' card on a tall phone.
constexpr Vec2 kOffer{840, 200};

// A balance: a badge picture with the number right of its mark.
engine::Text& Balance(const char* name, engine::Transform& parent, Vec2 anchor, Vec2 offset,
                      const char* sprite) {
    auto& badge = Picture(std::string(name) + "Badge", parent, {anchor, offset, {420, 128}}, sprite);
    badge.SetRaycastTarget(false);
    return Label(name, badge.transform(), {{0, 0.5f}, {150, 2}, {250, 100}, {0, 0.5f}}, "0", 64,
                 ui_colors::kInk, engine::TextAnchor::MiddleLeft);
}

void BuildMainMenu(GameObject& root) {
    Backdrop(root);
    root.AddComponent<game::SafeAreaBounds>();
    auto& menu = root.AddComponent<game::MainMenuUIPanel>();
    auto& screen = root.transform();
    menu.coinText = &Balance("Coins", screen, {0, 1}, {30, -40}, "Sprites/Menu/CoinBadge");
    menu.GemsText = &Balance("Gems", screen, {1, 1}, {-30, -40}, "Sprites/Menu/GemBadge");
    TitleAndMascot(screen);

    // Shown only while progress could not be written (a full or read-only disk).
    auto& unsaved = ShadowLabel("UnsavedWarning", screen, {{0.5f, 0.413f}, {0, 0}, {1000, 70}},
                                "Progress not saved yet: is the disk full?", 44, ui_colors::kStreakOrange);
    unsaved.SetRaycastTarget(false);
    menu.UnsavedWarning = &unsaved.gameObject();
    unsaved.gameObject().SetActive(false);
    CandyButton("Play", screen, {{0.5f, 0.33f}, {0, 0}, {640, 190}}, "Play", "Green", "Play",
                Call(menu, &game::MainMenuUIPanel::OnPlay));
    const Vec2 small{410, 150};  // two side by side fit the narrowest stage (about 900 units)
    CandyButton("Shop", screen, {{0.5f, 0.215f}, {-220, 0}, small}, "Shop", "Orange", "Shop",
                Call(menu, &game::MainMenuUIPanel::OnShopButton));
    CandyButton("Leaderboard", screen, {{0.5f, 0.215f}, {220, 0}, small}, "Scores", "Pink", "Trophy",
                Call(menu, &game::MainMenuUIPanel::OnLeaderBoard));
    CandyButton("Settings", screen, {{0.5f, 0.12f}, {-220, 0}, small}, "Settings", "Blue", "Settings",
                Call(menu, &game::MainMenuUIPanel::OnSettings));
    CandyButton("Avatar", screen, {{0.5f, 0.12f}, {220, 0}, small}, "Photo", "Plum", "Camera",
                Call(menu, &game::MainMenuUIPanel::OnAvtarCapture));
    RewardedVideoButton(screen, {{0.5f, 0}, {0, 22}, {520, 120}, {0.5f, 0}});
    root.AddComponent<game::BannerManager>().showBanner = false;
}

// A scrolling column under `view` (which it masks); returns the column, laid out from its top.
engine::RectTransform& ScrollColumn(GameObject& view, float width, float spacing) {
    view.AddComponent<engine::Image>().SetColor({0, 0, 0, 0});  // catches drags between the buttons
    view.AddComponent<engine::RectMask2D>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    auto& content = Element("Content", view.transform(), {{0.5f, 1}, {0, 0}, {width, 0}, {0.5f, 1}});
    auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = spacing;
    column.padding.top = 20;
    column.padding.bottom = 60;
    column.childAlignment = engine::TextAnchor::UpperCenter;
    column.childForceExpandHeight = false;
    content.AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* rect = engine::RectTransform::Of(content);
    scroll.SetContent(rect);
    return *rect;
}

void BuildLevelSelection(GameObject& root) {
    Backdrop(root);
    root.AddComponent<game::SafeAreaBounds>();
    auto& panel = root.AddComponent<game::LevelSelectionUIPanel>();
    auto& screen = root.transform();
    ScreenHeader(root, "Levels", Call(panel, &game::LevelSelectionUIPanel::OnBackPressed));

    // The grid scrolls inside the screen below the title.
    auto& view = Element("Scroll", screen, {{0.5f, 0}, {0, 0}, {1080, 1680}, {0.5f, 0}});
    panel.Content = &ScrollColumn(view, 1000, 36);
    panel.LevelRowPrefab = engine::Template::Find("UI/LevelRow");
    auto& hint = ShadowLabel("LockedHint", screen, {{0.5f, 0}, {0, 70}, {860, 110}, {0.5f, 0}}, "", 64);
    hint.gameObject().SetActive(false);
    panel.LockedHint = &hint;
}

void BuildLevelRow(GameObject& root) {
    engine::RectTransform::Of(root)->SetSizeDelta({1000, kTile.y});
    auto& line = root.AddComponent<engine::HorizontalLayoutGroup>();
    line.spacing = kTileGap;
    line.childAlignment = engine::TextAnchor::MiddleCenter;
    line.childForceExpandWidth = false;
    line.childForceExpandHeight = false;
    root.AddComponent<game::LevelRow>().levelUiItemPrefab = engine::Template::Find("UI/LevelItem");
}

void BuildLevelItem(GameObject& root) {
    engine::RectTransform::Of(root)->SetSizeDelta(kTile);
    auto& tile = root.AddComponent<engine::Image>();
    tile.SetSprite(engine::Sprite::Load("Sprites/Menu/LevelTile"));
    if (!tile.sprite()) tile.SetColor(ui_colors::kScoreGold);
    auto& item = root.AddComponent<game::LevelUIItem>();
    root.AddComponent<engine::Button>().onClick.AddListener(Call(item, &game::LevelUIItem::ClickOnLevel));
    auto& box = root.transform();
    item.Level = &Label("Caption", box, {{0.5f, 1}, {0, -50}, {280, 90}, {0.5f, 1}}, "", 56);
    item.World = &Label("World", box, {{0.5f, 1}, {0, -122}, {280, 56}, {0.5f, 1}}, "", 36);
    item.worldTiles = {{kGardenScene, tile.sprite()},
                       {kBeachScene, engine::Sprite::Load("Sprites/Menu/LevelTileBeach")},
                       {kKitchenScene, engine::Sprite::Load("Sprites/Menu/LevelTileKitchen")}};
    for (int i = 0; i < 3; ++i) {
        auto& star = Picture("Star" + std::to_string(i + 1), box,
                             {{0.5f, 0}, {(i - 1) * 80.0f, 66}, {86, 86}, {0.5f, 0}}, "Sprites/UI/StarOff");
        star.SetRaycastTarget(false);
        item.stars.emplace_back(&star);
    }
    item.starSprites = {engine::Sprite::Load("Sprites/UI/StarOn"),
                        engine::Sprite::Load("Sprites/UI/StarOff")};
    // Locked: the tile dims a little and a padlock hangs over its stars; the caption stays readable.
    auto& lock = Element("Lock", box, {});
    Fill(lock);
    auto& dim = Picture("Dim", lock.transform(), {}, "Sprites/Menu/LevelTile");
    Fill(dim.gameObject());
    dim.SetColor({ui_colors::kInk.r, ui_colors::kInk.g, ui_colors::kInk.b, 0.35f});
    dim.SetRaycastTarget(false);
    Picture("Padlock", lock.transform(), {{0.5f, 0}, {0, 40}, {150, 150}, {0.5f, 0}}, "Sprites/Menu/Lock")
        .SetRaycastTarget(false);
    lock.SetActive(false);
    item.lockImage = &lock;
}
// The shop, top down: the header, both balances, the tab bar, and the offers on a card that reaches to the
// bottom of the screen, whatever its height.
void BuildShop(GameObject& root) {
    Backdrop(root);
    root.AddComponent<game::SafeAreaBounds>();
    auto& shop = root.AddComponent<game::ShopUIPanel>();
    auto& screen = root.transform();
    ScreenHeader(root, "Shop", Call(shop, &game::ShopUIPanel::OnBackPressed));
    shop.coinText = &Balance("Coins", screen, {0.5f, 1}, {-225, -230}, "Sprites/Menu/CoinBadge");
    shop.GemsText = &Balance("Gems", screen, {0.5f, 1}, {225, -230}, "Sprites/Menu/GemBadge");

    auto& tabs = Element("Tabs", screen, {{0.5f, 1}, {0, -395}, {960, 140}, {0.5f, 1}});
    auto& row = tabs.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 30;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    shop.TabBtnPanel = engine::RectTransform::Of(tabs);
    shop.TabItemPrefab = engine::Template::Find("UI/ShopTab");
    shop.UnSelectedBgColor = {0.86f, 0.80f, 0.94f, 1};
    shop.UnSelectedTitleColor = ui_colors::kInk;
    shop.SelectedBgColor = ui_colors::kStreakOrange;
    shop.SelectedTitleColor = ui_colors::kCream;

    // A tall phone's screen is narrower than 1080 units (about 970 at 9 by 19.5): the card keeps a margin.
    constexpr float kTop = 565, kBottom = 40, kSide = 30;
    auto& board = SlicedPicture("Board", screen, {}, "Sprites/Menu/Card");
    if (!board.sprite()) board.SetColor(ui_colors::kCream);
    auto* boardRect = engine::RectTransform::Of(board.gameObject());
    boardRect->SetAnchorMin({0, 0});
    boardRect->SetAnchorMax({1, 1});
    boardRect->SetPivot({0.5f, 1});
    boardRect->SetSizeDelta({-2 * kSide, -(kTop + kBottom)});
    boardRect->SetAnchoredPosition({0, -kTop});
    auto& view = Element("Offers", board.transform(), {});
    Fill(view, 30);
    shop.TabContents = &ScrollColumn(view, kOffer.x, 24);
    shop.ShopItemPrefab = engine::Template::Find("UI/ShopItem");

    // The description first, so that a message about it shows over it.
    auto& describe = Element("PopupDescribe", screen, {});
    shop.popUpDescribe = &DescriptionBox(describe, Call(shop, &game::ShopUIPanel::onPopupConfirm));
    describe.SetActive(false);
    auto& message = Element("PopUp", screen, {});
    shop.popUp = &MessageBox(message);
    message.SetActive(false);
}

void BuildShopTab(GameObject& root) {
    engine::RectTransform::Of(root)->SetSizeDelta({420, 130});
    auto& item = root.AddComponent<game::TabItem>();
    auto& face = root.AddComponent<engine::Image>();
    if (auto picture = SlicedSprite("Sprites/Menu/Tab")) face.SetSprite(std::move(picture));
    face.SetType(engine::Image::Type::Sliced);
    item.TabTitleBg = &face;
    item.TabBtn = &root.AddComponent<engine::Button>();
    item.TabTitle = &Label("Title", root.transform(), {{0.5f, 0.5f}, {0, 8}, {400, 110}}, "", 58);
}

// An offer: what it gives on the left, how many beside it, and the price on a green plate on the right (the
// currency's picture before an ability's price, the price's label after a coin pack's). The whole plate is
// the button.
void BuildShopItem(GameObject& root) {
    engine::RectTransform::Of(root)->SetSizeDelta(kOffer);
    auto& offer = root.AddComponent<game::ShopItem>();
    auto& plate = root.AddComponent<engine::Image>();
    if (auto picture = SlicedSprite("Sprites/Menu/Slot")) plate.SetSprite(std::move(picture));
    plate.SetType(engine::Image::Type::Sliced);
    offer.TabBtn = &root.AddComponent<engine::Button>();
    auto& box = root.transform();
    offer.BuyItem = &Picture("Goods", box, {{0, 0.5f}, {36, 4}, {160, 160}, {0, 0.5f}}, "");
    offer.BuyItem->SetRaycastTarget(false);
    offer.ValueText = &Label("Value", box, {{0, 0.5f}, {210, 6}, {260, 110}, {0, 0.5f}}, "", 68,
                             ui_colors::kInk, engine::TextAnchor::MiddleLeft);

    auto& price =
        SlicedPicture("Price", box, {{1, 0.5f}, {-30, 4}, {330, 140}, {1, 0.5f}}, "Sprites/Menu/ButtonGreen");
    price.SetRaycastTarget(false);
    offer.PricePlate = &price;
    offer.OpenPlate = price.sprite();
    offer.LockedPlate = SlicedSprite("Sprites/Menu/ButtonGrey");
    // A locked ability: a padlock and the level that grants it, in place of the price.
    auto& locked = Element("Locked", price.transform(), {{0.5f, 0.5f}, {0, 8}, {300, 100}});
    Picture("Padlock", locked.transform(), {{0, 0.5f}, {4, 0}, {84, 84}, {0, 0.5f}}, "Sprites/Menu/Lock")
        .SetRaycastTarget(false);
    offer.LockedText =
        &ShadowLabel("Grants", locked.transform(), {{1, 0.5f}, {0, 0}, {200, 90}, {1, 0.5f}}, "", 52);
    locked.SetActive(false);
    offer.LockedLine = &locked;
    auto& line = Element("Line", price.transform(), {{0.5f, 0.5f}, {0, 8}, {300, 100}});
    offer.PriceLine = &line;
    auto& items = line.AddComponent<engine::HorizontalLayoutGroup>();
    items.spacing = 14;
    items.childAlignment = engine::TextAnchor::MiddleCenter;
    items.childControlWidth = true;  // each part as wide as it needs, the row centred on the plate
    items.childForceExpandWidth = false;
    items.childForceExpandHeight = false;
    offer.SellItem = &Picture("Currency", line.transform(), {{0, 0.5f}, {0, 0}, {84, 84}}, "");
    offer.SellItem->SetRaycastTarget(false);
    offer.CostText = &ShadowLabel("Cost", line.transform(), {{0, 0.5f}, {0, 0}, {160, 90}}, "", 60);
    offer.currencyTxt =
        &ShadowLabel("CurrencyLabel", line.transform(), {{0, 0.5f}, {0, 0}, {140, 90}}, "", 48);
}
}  // namespace

void RegisterMenuScreens() {
    RegisterUiTemplate("UI/MainMenu", BuildMainMenu);
    RegisterUiTemplate("UI/LevelSelection", BuildLevelSelection);
    RegisterUiTemplate("UI/LevelRow", BuildLevelRow);
    RegisterUiTemplate("UI/LevelItem", BuildLevelItem);
    RegisterUiTemplate("UI/ShopTab", BuildShopTab);
    RegisterUiTemplate("UI/ShopItem", BuildShopItem);
    RegisterUiTemplate("UI/Shop", BuildShop);
}

}  // namespace content
