// The full-screen menus: the main menu and the level selection with its rows and level buttons.
#include <string>

#include "content/Content.h"
#include "content/UiKit.h"
#include "engine/gfx/Sprite.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/RectMask2D.h"
#include "engine/gui/ScrollRect.h"
#include "ui/LevelRow.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/LevelUIItem.h"
#include "ui/MainMenuUIPanel.h"

namespace content {

using engine::GameObject;
using engine::Vec2;

namespace {
// The level button's picture is 256 x 288; the tile is shown a little larger.
constexpr Vec2 kTile{290, 326};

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
    auto& menu = root.AddComponent<game::MainMenuUIPanel>();
    auto& screen = root.transform();
    menu.coinText = &Balance("Coins", screen, {0, 1}, {30, -40}, "Sprites/Menu/CoinBadge");
    menu.GemsText = &Balance("Gems", screen, {1, 1}, {-30, -40}, "Sprites/Menu/GemBadge");
    auto& title = ShadowLabel("Title", screen, {{0.5f, 0.845f}, {0, 0}, {1040, 200}}, "Grumpel Mate", 128,
                              ui_colors::kScoreGold);
    title.SetOutline(ui_colors::kInk, 8);
    title.SetShadow(ui_colors::kInk, {4, -16});
    Picture("Mascot", screen, {{0.5f, 0.6f}, {0, 0}, {580, 580}}, "Sprites/Menu/Mascot")
        .SetRaycastTarget(false);

    CandyButton("Play", screen, {{0.5f, 0.33f}, {0, 0}, {640, 190}}, "Play", "Green", "Play",
                Call(menu, &game::MainMenuUIPanel::OnPlay));
    const Vec2 small{450, 150};
    CandyButton("Shop", screen, {{0.5f, 0.215f}, {-240, 0}, small}, "Shop", "Orange", "Shop",
                Call(menu, &game::MainMenuUIPanel::OnShopButton));
    CandyButton("Leaderboard", screen, {{0.5f, 0.215f}, {240, 0}, small}, "Scores", "Pink", "Trophy",
                Call(menu, &game::MainMenuUIPanel::OnLeaderBoard));
    CandyButton("Settings", screen, {{0.5f, 0.12f}, {-240, 0}, small}, "Settings", "Blue", "Settings",
                Call(menu, &game::MainMenuUIPanel::OnSettings));
    CandyButton("Avatar", screen, {{0.5f, 0.12f}, {240, 0}, small}, "Photo", "Plum", "Camera",
                Call(menu, &game::MainMenuUIPanel::OnAvtarCapture));
}

void BuildLevelSelection(GameObject& root) {
    Backdrop(root);
    auto& panel = root.AddComponent<game::LevelSelectionUIPanel>();
    auto& screen = root.transform();
    ScreenHeader(root, "Levels", Call(panel, &game::LevelSelectionUIPanel::OnBackPressed));

    // The grid scrolls inside the screen below the title.
    auto& view = Element("Scroll", screen, {{0.5f, 0}, {0, 0}, {1080, 1680}, {0.5f, 0}});
    view.AddComponent<engine::Image>().SetColor({0, 0, 0, 0});  // catches drags between the buttons
    view.AddComponent<engine::RectMask2D>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    auto& content = Element("Content", view.transform(), {{0.5f, 1}, {0, 0}, {1000, 0}, {0.5f, 1}});
    auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 36;
    column.padding.top = 20;
    column.padding.bottom = 60;
    column.childAlignment = engine::TextAnchor::UpperCenter;
    column.childForceExpandHeight = false;
    content.AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.SetContent(engine::RectTransform::Of(content));
    panel.Content = engine::RectTransform::Of(content);
    panel.LevelRowPrefab = engine::Template::Find("UI/LevelRow");
}

void BuildLevelRow(GameObject& root) {
    engine::RectTransform::Of(root)->SetSizeDelta({1000, kTile.y});
    auto& line = root.AddComponent<engine::HorizontalLayoutGroup>();
    line.spacing = 40;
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
    item.Level = &Label("Caption", box, {{0.5f, 1}, {0, -62}, {280, 100}, {0.5f, 1}}, "", 56);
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
}  // namespace

void RegisterMenuScreens() {
    RegisterUiTemplate("UI/MainMenu", BuildMainMenu);
    RegisterUiTemplate("UI/LevelSelection", BuildLevelSelection);
    RegisterUiTemplate("UI/LevelRow", BuildLevelRow);
    RegisterUiTemplate("UI/LevelItem", BuildLevelItem);
}

}  // namespace content
