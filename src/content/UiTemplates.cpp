// The screens' templates: menus, pause and settings, result screens, the camera prompt.
#include <memory>
#include <string>

#include "avatar/CameraPopUp.h"
#include "content/Content.h"
#include "content/UiKit.h"
#include "engine/gfx/Sprite.h"
#include "ui/GameOverUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/PauseUIPanel.h"
#include "ui/PopUp.h"
#include "ui/PopupDescribe.h"
#include "ui/ShopUIPanel.h"
#include "ui/WaitingLoader.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;

namespace {
constexpr Color kShade{0.18f, 0.08f, 0.2f, 0.55f};
constexpr Color kGreen{0.36f, 0.72f, 0.30f, 1}, kBlue{0.25f, 0.55f, 0.85f, 1}, kOrange{0.95f, 0.55f, 0.2f, 1},
    kPlum{0.55f, 0.3f, 0.6f, 1};
constexpr Vec2 kButton{480, 130};

// A card in the middle of a dimmed screen; its children are laid out from its top.
Transform& Card(GameObject& root, const char* title, float height) {
    Fill(root);
    auto& shade = root.AddComponent<engine::Image>();
    shade.SetColor(kShade);  // also keeps touches from reaching the screen below
    auto& card = Element("Card", root.transform(), {{0.5f, 0.5f}, {0, 0}, {760, height}});
    card.AddComponent<engine::Image>().SetColor(ui_colors::kCream);
    if (*title) Label("Title", card.transform(), {{0.5f, 1}, {0, -40}, {700, 120}, {0.5f, 1}}, title, 84);
    return card.transform();
}

// The n-th button of a card's column (0 under the title).
Place Row(int n) {
    return {{0.5f, 1}, {0, -200.0f - n * 160.0f}, kButton, {0.5f, 1}};
}

// Binds a panel operation to a button, through a handle: the panel component may be gone (a duplicate).
template <class P>
std::function<void()> Call(P& panel, void (P::*operation)()) {
    return [self = Ref<P>(&panel), operation] {
        if (self) (self.Get()->*operation)();
    };
}

void BuildMainMenu(GameObject& root) {
    Fill(root);
    auto& menu = root.AddComponent<game::MainMenuUIPanel>();
    Label("Title", root.transform(), {{0.5f, 0.78f}, {0, 0}, {1000, 200}}, "Grumpel Mate", 130);
    menu.coinText = &Label("Coins", root.transform(), {{0, 1}, {40, -40}, {360, 90}, {0, 1}}, "0", 60,
                           ui_colors::kInk, engine::TextAnchor::MiddleLeft);
    menu.GemsText = &Label("Gems", root.transform(), {{1, 1}, {-40, -40}, {360, 90}, {1, 1}}, "0", 60,
                           ui_colors::kInk, engine::TextAnchor::MiddleRight);
    WordButton("Play", root.transform(), {{0.5f, 0.5f}, {0, 0}, {560, 170}}, "Play", kGreen,
               Call(menu, &game::MainMenuUIPanel::OnPlay));
    WordButton("Settings", root.transform(), {{0.5f, 0.5f}, {0, -220}, kButton}, "Settings", kBlue,
               Call(menu, &game::MainMenuUIPanel::OnSettings));
    WordButton("Shop", root.transform(), {{0.5f, 0.5f}, {0, -390}, kButton}, "Shop", kOrange,
               Call(menu, &game::MainMenuUIPanel::OnShopButton));
}

// The sound and music switches, shared by the pause and settings panels: a word and a switch per row.
void Switches(Transform& card, game::PauseUIPanel& panel, int firstRow) {
    panel.OnSprite = engine::Sprite::Load("Sprites/UI/SwitchOn");
    panel.OffSprite = engine::Sprite::Load("Sprites/UI/SwitchOff");
    auto row = [&](const char* word, int n, void (game::PauseUIPanel::*toggle)()) {
        auto& line = Element(std::string(word) + "Row", card, Row(n));
        Label("Word", line.transform(), {{0, 0.5f}, {20, 0}, {260, 100}}, word, 58, ui_colors::kInk,
              engine::TextAnchor::MiddleLeft);
        auto& button = PictureButton(word, line.transform(), {{1, 0.5f}, {-10, 0}, {220, 110}},
                                     "Sprites/UI/SwitchOn", Call(panel, toggle));
        return button.gameObject().GetComponent<engine::Image>();
    };
    panel.SfxImage = row("Sound", firstRow, &game::PauseUIPanel::SfxOnOff);
    panel.MusicImage = row("Music", firstRow + 1, &game::PauseUIPanel::MusicOnOff);
}

void BuildPause(GameObject& root) {
    auto& card = Card(root, "Paused", 1320);
    auto& panel = root.AddComponent<game::PauseUIPanel>();
    WordButton("Resume", card, Row(0), "Resume", kGreen, Call(panel, &game::PauseUIPanel::OnResume));
    WordButton("Restart", card, Row(1), "Restart", kOrange, Call(panel, &game::PauseUIPanel::OnRestart));
    WordButton("Home", card, Row(2), "Home", kBlue, Call(panel, &game::PauseUIPanel::OnHome));
    WordButton("Exit", card, Row(3), "Exit", kPlum, Call(panel, &game::PauseUIPanel::Exit));
    Switches(card, panel, 4);
}

void BuildSettings(GameObject& root) {
    auto& card = Card(root, "Settings", 720);
    auto& panel = root.AddComponent<game::PauseUIPanel>();
    Switches(card, panel, 0);
    WordButton("Close", card, Row(2), "Close", kGreen, Call(panel, &game::PauseUIPanel::SettingExit));
}

void BuildGameOver(GameObject& root) {
    auto& card = Card(root, "Game Over", 600);
    auto& panel = root.AddComponent<game::GameOverUIPanel>();
    WordButton("Restart", card, Row(0), "Restart", kOrange, Call(panel, &game::GameOverUIPanel::OnRestart));
    WordButton("Home", card, Row(1), "Home", kBlue, Call(panel, &game::GameOverUIPanel::OnHome));
}

void BuildLevelComplete(GameObject& root) {
    auto& card = Card(root, "Well Fed!", 1300);
    auto& panel = root.AddComponent<game::LevelCompleteUIPanel>();
    panel.Level = &Label("Level", card, {{0.5f, 1}, {0, -170}, {700, 80}, {0.5f, 1}}, "", 60);
    for (int i = 0; i < 3; ++i) {
        auto& star =
            Picture("Star" + std::to_string(i + 1), card,
                    {{0.5f, 1}, {(i - 1) * 190.0f, -270}, {170, 170}, {0.5f, 1}}, "Sprites/UI/StarOff");
        panel.stars.emplace_back(&star);
    }
    for (const char* face : {"Sprites/UI/StarOn", "Sprites/UI/StarOff"})
        for (int i = 0; i < 3; ++i) panel.starSprites.push_back(engine::Sprite::Load(face));
    panel.pointsAchieved = &Label("Points", card, {{0.5f, 1}, {0, -470}, {700, 80}, {0.5f, 1}}, "", 60);
    panel.coinsAchieved = &Label("CoinsEarned", card, {{0.5f, 1}, {0, -560}, {700, 80}, {0.5f, 1}}, "", 60);
    Label("BestCaption", card, {{0.5f, 1}, {0, -650}, {700, 60}, {0.5f, 1}}, "Best", 44);
    panel.BestScore = &Label("Best", card, {{0.5f, 1}, {0, -710}, {700, 80}, {0.5f, 1}}, "", 60);
    auto row = [](int n) { return Place{{0.5f, 1}, {0, -830.0f - n * 150.0f}, {480, 120}, {0.5f, 1}}; };
    WordButton("Next", card, row(0), "Next", kGreen, Call(panel, &game::LevelCompleteUIPanel::OnNext));
    WordButton("Restart", card, row(1), "Restart", kOrange,
               Call(panel, &game::LevelCompleteUIPanel::OnRestart));
    WordButton("Home", card, row(2), "Home", kBlue, Call(panel, &game::LevelCompleteUIPanel::OnHome));
}

void BuildCameraPopup(GameObject& root) {
    auto& card = Card(root, "Camera", 620);
    auto& popUp = root.AddComponent<game::CameraPopUp>();
    popUp.Description = &Label("Description", card, {{0.5f, 1}, {0, -170}, {700, 160}, {0.5f, 1}}, "", 48);
    popUp.BtnPositive =
        &WordButton("Positive", card, {{0.5f, 0}, {-190, 50}, {340, 120}, {0.5f, 0}}, "Yes", kGreen);
    popUp.BtnNegative =
        &WordButton("Negative", card, {{0.5f, 0}, {190, 50}, {340, 120}, {0.5f, 0}}, "No", kOrange);
}

void BuildPopUp(GameObject& root) {
    auto& card = Card(root, "", 560);
    auto& popUp = root.AddComponent<game::PopUp>();
    popUp.AlertText = &Label("Alert", card, {{0.5f, 1}, {0, -60}, {680, 280}, {0.5f, 1}}, "", 52);
    WordButton("Close", card, {{0.5f, 0}, {0, 50}, {400, 120}, {0.5f, 0}}, "OK", kGreen,
               Call(popUp, &game::PopUp::CloseButton));
}

void BuildPopupDescribe(GameObject& root) {
    auto& card = Card(root, "", 700);
    auto& box = root.AddComponent<game::PopupDescribe>();
    box.TitleText = &Label("Title", card, {{0.5f, 1}, {0, -40}, {700, 120}, {0.5f, 1}}, "", 76);
    box.AlertText = &Label("Alert", card, {{0.5f, 1}, {0, -180}, {680, 300}, {0.5f, 1}}, "", 48);
    WordButton("Confirm", card, {{0.5f, 0}, {0, 50}, {400, 120}, {0.5f, 0}}, "OK", kGreen);
}

void BuildWaitingLoader(GameObject& root) {
    Fill(root);
    root.AddComponent<engine::Image>().SetColor(kShade);  // keeps touches off the screen while busy
    Label("Wait", root.transform(), {{0.5f, 0.5f}, {0, 0}, {800, 140}}, "Just a moment...", 72,
          ui_colors::kCream);
    root.AddComponent<game::WaitingLoader>();
}

template <class PanelClass>
void RegisterPlainPanel(const char* path) {
    RegisterUiTemplate(path, [](GameObject& root) {
        Fill(root);
        root.AddComponent<PanelClass>();
    });
}
}  // namespace

void RegisterUiTemplates() {
    RegisterUiTemplate("UI/MainMenu", BuildMainMenu);
    RegisterPlainPanel<game::LevelSelectionUIPanel>("UI/LevelSelection");
    RegisterGamePlayHud();
    RegisterUiTemplate("UI/Pause", BuildPause);
    RegisterUiTemplate("UI/Settings", BuildSettings);
    RegisterUiTemplate("UI/GameOver", BuildGameOver);
    RegisterUiTemplate("UI/LevelComplete", BuildLevelComplete);
    RegisterPlainPanel<game::ShopUIPanel>("UI/Shop");
    RegisterUiTemplate("UI/CameraPopup", BuildCameraPopup);
    RegisterUiTemplate("UI/PopUp", BuildPopUp);
    RegisterUiTemplate("UI/PopupDescribe", BuildPopupDescribe);
    RegisterUiTemplate("UI/WaitingLoader", BuildWaitingLoader);
    // The capture screen's own behaviour arrives with the photo pipeline.
    engine::Template::Register("AvatarCapture", [](GameObject&) {});
}

}  // namespace content
