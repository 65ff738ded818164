// The cards shown over a screen: pause and settings, the result screens, the camera prompt and the message
// boxes.
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/UiKit.h"
#include "engine/gfx/Sprite.h"
#include "engine/gui/Canvas.h"
#include "ui/BackKeyButton.h"
#include "ui/CameraPopUp.h"
#include "ui/ConfettiBurst.h"
#include "ui/CountUpText.h"
#include "ui/GameOverUIPanel.h"
#include "ui/IdleWobble.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/PauseUIPanel.h"
#include "ui/PopUp.h"
#include "ui/PopupDescribe.h"
#include "ui/SafeAreaBounds.h"
#include "ui/UIManager.h"
#include "ui/WaitingLoader.h"

namespace content {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;

namespace {
constexpr Vec2 kWide{580, 150};

// A place in a card's column, `top` units under the card's top edge.
Place Under(float top, Vec2 size, float x = 0) {
    // The pivot is the element's top centre, so `top` is where it begins, and y is negated because
    // it grows upwards. A button 150 high at 350 ends at 500, leaving 30 before one at 530.
    return {{0.5f, 1}, {x, -top}, size, {0.5f, 1}};
}

// The sound and music switches, shared by the pause and settings panels: an icon, a word and a switch per
// row.
void Switches(Transform& card, game::PauseUIPanel& panel, float top) {
    // The panel is handed both faces as well as the two switch images, so it has what it needs to
    // redraw a switch.
    panel.OnSprite = engine::Sprite::Load("Sprites/UI/SwitchOn");
    panel.OffSprite = engine::Sprite::Load("Sprites/UI/SwitchOff");
    // Builds one row and returns its switch's image. The lambda captures by reference, which is
    // fine as it is only called before Switches returns.
    auto row = [&](const char* word, const char* icon, float y, void (game::PauseUIPanel::*toggle)()) {
        auto& line = Element(std::string(word) + "Row", card, Under(y, {640, 140}));
        auto& badge = Picture("Badge", line.transform(), {{0, 0.5f}, {0, 0}, {120, 120}, {0, 0.5f}},
                              "Sprites/Menu/ButtonBlue");
        // A button face is used as a square badge here, so it must stretch to its 120 by 120
        // place.
        badge.SetPreserveAspect(false);
        Picture("Icon", badge.transform(), {{0.5f, 0.5f}, {0, 4}, {84, 84}},
                std::string("Sprites/Menu/Icon") + icon)
            .SetRaycastTarget(false);
        // The row's 640 units are used up exactly: badge to 120, word from 150 to 410, switch from
        // 410 to 640. A wider word box would run under the switch.
        Label("Word", line.transform(), {{0, 0.5f}, {150, 0}, {260, 100}, {0, 0.5f}}, word, 60,
              ui_colors::kInk, engine::TextAnchor::MiddleLeft);
        // Each switch starts with the "on" face, whatever the setting is.
        auto& button = PictureButton(word, line.transform(), {{1, 0.5f}, {0, 0}, {230, 115}, {1, 0.5f}},
                                     "Sprites/UI/SwitchOn", Call(panel, toggle));
        // This is the image PictureButton put on the button's own object, so changing its sprite
        // changes the switch that is pressed.
        return button.gameObject().GetComponent<engine::Image>();
    };
    panel.SfxImage = row("Sound", "Sound", top, &game::PauseUIPanel::SfxOnOff);
    // A row is 140 high, so 170 leaves a gap of 30.
    panel.MusicImage = row("Music", "Music", top + 170, &game::PauseUIPanel::MusicOnOff);
}

void BuildPause(GameObject& root) {
    auto& card = Card(root, "Paused", 1140);
    root.AddComponent<game::SafeAreaBounds>();
    auto& panel = root.AddComponent<game::PauseUIPanel>();
    // Its place overlaps the ribbon's right end (714 to 844 against 800, across a card 880 wide),
    // so it has to be built after the card to lie on top.
    PictureButton("Exit", card, {{1, 1}, {-36, -36}, {130, 130}, {1, 1}}, "Sprites/Menu/Close",
                  Call(panel, &game::PauseUIPanel::Exit));
    CandyButton("Resume", card, Under(170, kWide), "Resume", "Green", "Play",
                Call(panel, &game::PauseUIPanel::OnResume));
    CandyButton("Restart", card, Under(350, kWide), "Restart", "Orange", "Restart",
                Call(panel, &game::PauseUIPanel::OnRestart));
    CandyButton("Home", card, Under(530, kWide), "Home", "Blue", "Home",
                Call(panel, &game::PauseUIPanel::OnHome));
    // The second row ends at 740 + 170 + 140 = 1050, which leaves 90 of the card's 1140. A further
    // row needs a taller card.
    Switches(card, panel, 740);
}

void BuildSettings(GameObject& root) {
    auto& card = Card(root, "Settings", 780);
    root.AddComponent<game::SafeAreaBounds>();
    // The same panel class as the pause card, but closed through SettingExit instead of Exit.
    auto& panel = root.AddComponent<game::PauseUIPanel>();
    Switches(card, panel, 180);
    CandyButton("Close", card, Under(560, kWide), "Close", "Green", {},
                Call(panel, &game::PauseUIPanel::SettingExit))
        .gameObject()
        .AddComponent<game::BackKeyButton>();
}

// The best score under a card's points: a caption and the number.
engine::Text& BestRow(Transform& card, float top) {
    auto& best = Element("BestRow", card, Under(top, {520, 90}));
    Label("BestCaption", best.transform(), {{0, 0.5f}, {0, 0}, {180, 80}, {0, 0.5f}}, "Best", 50,
          ui_colors::kInk, engine::TextAnchor::MiddleLeft);
    // Returned empty for the panel to fill. Its box starts at 160, inside the caption's 180, so
    // the caption has to stay short.
    return Label("Best", best.transform(), {{0, 0.5f}, {160, 0}, {360, 80}, {0, 0.5f}}, "", 56,
                 ui_colors::kInk, engine::TextAnchor::MiddleLeft);
}

// What `value` says, shown by a twin text in its place that counts up to it as the card shows; `value`
// itself stays hidden.
void CountedBy(engine::Text& value, float delay) {
    // Place holds a single anchor, so the copy is exact only for a text anchored at one point, as
    // Element makes them. Size, colour and alignment are copied once: style `value` before this
    // call, because later changes do not reach the twin.
    auto* rect = engine::RectTransform::Of(value.gameObject());
    auto& shown = Label(value.gameObject().name() + "Shown", *value.transform().parent(),
                        {rect->anchorMin(), rect->anchoredPosition(), rect->sizeDelta(), rect->pivot()}, "",
                        value.fontSize(), value.color(), value.alignment());
    // The rim is not taken from `value`; it is set on the twin alone.
    shown.SetOutline(ui_colors::kCream, 5);
    auto& count = shown.gameObject().AddComponent<game::CountUpText>();
    count.source = &value;
    count.delay = delay;
    // Hidden so the number is not drawn twice, but kept, because the counter reads its text from
    // here.
    value.gameObject().SetActive(false);
}

engine::Text& CountedPoints(Transform& card, float top, float delay) {
    auto& points = Label("Points", card, Under(top, {760, 120}), "", 100, ui_colors::kScorePink);
    CountedBy(points, delay);
    // The caller gets the hidden source, not the twin: the panel writes its number there.
    return points;
}

void BuildGameOver(GameObject& root) {
    auto& card = Card(root, "Game Over", 1180);
    root.AddComponent<game::SafeAreaBounds>();
    auto& panel = root.AddComponent<game::GameOverUIPanel>();
    auto& mascot = Picture("Mascot", card, Under(120, {340, 340}), "Sprites/Menu/MascotAngry");
    mascot.SetRaycastTarget(false);
    mascot.gameObject().AddComponent<game::IdleWobble>();  // still sulking
    Label("Mood", card, Under(460, {760, 80}), "Too grumpy to eat!", 54);
    // The column runs mascot 120 to 460, mood to 540, points 550 to 670, best score 680 to 770,
    // then the buttons from 800. Changing one height means moving what follows.
    panel.ScoreText = &CountedPoints(card, 550, 0.2f);
    panel.BestText = &BestRow(card, 680);
    CandyButton("Restart", card, Under(800, kWide), "Restart", "Orange", "Restart",
                Call(panel, &game::GameOverUIPanel::OnRestart));
    CandyButton("Home", card, Under(980, kWide), "Home", "Blue", "Home",
                Call(panel, &game::GameOverUIPanel::OnHome));
}

void BuildLevelComplete(GameObject& root) {
    auto& card = Card(root, "Well Fed!", 1360);
    root.AddComponent<game::SafeAreaBounds>();
    auto& panel = root.AddComponent<game::LevelCompleteUIPanel>();
    panel.Level = &Label("Level", card, Under(150, {760, 80}), "", 58);
    for (int i = 0; i < 3; ++i) {
        // The middle star is larger and higher. With centres 215 apart, its edge at 115 and a
        // neighbour's at 120 leave 5 units between them.
        const bool middle = i == 1;
        const float side = middle ? 230.0f : 190.0f;
        auto& star =
            Picture("Star" + std::to_string(i + 1), card,
                    Under(middle ? 240.0f : 290.0f, {side, side}, (i - 1) * 215.0f), "Sprites/UI/StarOff");
        star.SetRaycastTarget(false);
        // Added from left to right, so index 0 is the left star.
        panel.stars.emplace_back(&star);
    }
    // Gives three lit faces and then three unlit ones: indices 0 to 2 are on, 3 to 5 off. The
    // panel gets them as one flat list, so this order matters.
    for (const char* face : {"Sprites/UI/StarOn", "Sprites/UI/StarOff"})
        for (int i = 0; i < 3; ++i) panel.starSprites.push_back(engine::Sprite::Load(face));
    panel.pointsAchieved = &CountedPoints(card, 500, 0.35f);
    auto& coins = Element("CoinsRow", card, Under(640, {520, 100}));
    Picture("Coin", coins.transform(), {{0, 0.5f}, {0, 0}, {96, 96}, {0, 0.5f}}, "Sprites/Menu/Coin")
        .SetRaycastTarget(false);
    panel.coinsAchieved =
        &Label("CoinsEarned", coins.transform(), {{0, 0.5f}, {120, 0}, {400, 90}, {0, 0.5f}}, "", 62,
               ui_colors::kInk, engine::TextAnchor::MiddleLeft);
    // Needs coinsAchieved set just above. The longer delay, 0.6 against 0.35, starts the coins
    // after the points.
    CountedBy(*panel.coinsAchieved, 0.6f);
    panel.BestScore = &BestRow(card, 760);
    // Beside the best score it names, clear of the counting points above.
    auto& badge = ShadowLabel("NewBest", card, {{1, 1}, {-22, -768}, {240, 80}, {1, 1}}, "New best!", 44,
                              ui_colors::kScoreGold);
    badge.SetRaycastTarget(false);
    // Turned about its top right corner, which is its pivot, so the tilt leaves that corner in
    // place.
    badge.transform().SetLocalEulerAngles({0, 0, 8});
    // Starts hidden; the panel receives the object so that it can show it.
    badge.gameObject().SetActive(false);
    panel.NewBestBadge = &badge.gameObject();
    // Beside the coins it adds to.
    auto& reward = ShadowLabel("RewardNote", card, {{1, 1}, {-30, -650}, {200, 80}, {1, 1}}, "", 58,
                               ui_colors::kScoreGold);
    reward.SetRaycastTarget(false);
    reward.transform().SetLocalEulerAngles({0, 0, 8});
    reward.gameObject().SetActive(false);
    // The panel gets the text rather than its object, since the note has no words yet.
    panel.RewardNote = &reward;
    CandyButton("Next", card, Under(900, {620, 170}), "Next", "Green", "Next",
                Call(panel, &game::LevelCompleteUIPanel::OnNext));
    // Two buttons 380 wide at -200 and 200 leave 20 between them and take 780 of the card's 880.
    const Vec2 half{380, 140};
    CandyButton("Restart", card, Under(1110, half, -200), "Restart", "Orange", "Restart",
                Call(panel, &game::LevelCompleteUIPanel::OnRestart));
    CandyButton("Home", card, Under(1110, half, 200), "Home", "Blue", "Home",
                Call(panel, &game::LevelCompleteUIPanel::OnHome));
    // On the root, under the card: on a stage 1920 high the centred card ends 280 above the bottom
    // and this button's top is at 220.
    RewardedVideoButton(root.transform(), {{0.5f, 0}, {0, 70}, {560, 150}, {0.5f, 0}});
    // Last, so the paper falls over the card.
    auto& shower = Element("Confetti", root.transform(), {});
    // Replaces the default place of 100 by 100, so the paper has the whole screen.
    Fill(shower);
    auto& confetti = shower.AddComponent<game::ConfettiBurst>();
    confetti.colors = {ui_colors::kScoreGold,
                       ui_colors::kScorePink,
                       ui_colors::kStreakOrange,
                       {0.36f, 0.78f, 0.98f, 1},
                       {0.55f, 0.85f, 0.3f, 1}};
    panel.confetti = &confetti;
}

void BuildCameraPopup(GameObject& root) {
    auto& card = Card(root, "Camera", 640);
    auto& popUp = root.AddComponent<game::CameraPopUp>();
    popUp.Description = &Paragraph("Description", card, Under(170, {760, 180}), "", 48);
    const Vec2 half{360, 140};
    // No action is bound to either button here; the popup receives the buttons themselves.
    popUp.BtnPositive =
        &CandyButton("Positive", card, {{0.5f, 0}, {-195, 60}, half, {0.5f, 0}}, "Yes", "Green");
    popUp.BtnNegative =
        &CandyButton("Negative", card, {{0.5f, 0}, {195, 60}, half, {0.5f, 0}}, "No", "Orange");
}

void BuildWaitingLoader(GameObject& root) {
    Fill(root);
    root.AddComponent<engine::Image>().SetColor(
        ui_colors::kShade);  // keeps touches off the screen while busy
    ShadowLabel("Wait", root.transform(), {{0.5f, 0.5f}, {0, 0}, {800, 140}}, "Just a moment...", 72);
    root.AddComponent<game::WaitingLoader>();
}

}  // namespace

game::PopUp& MessageBox(GameObject& root) {
    // Without a title there is no ribbon, so the text can start 60 under the edge. It ends at 340
    // and the button begins at 360.
    auto& card = Card(root, "", 560);
    auto& popUp = root.AddComponent<game::PopUp>();
    popUp.AlertText = &Paragraph("Alert", card, Under(60, {760, 280}), "", 52);
    CandyButton("Close", card, {{0.5f, 0}, {0, 60}, {420, 140}, {0.5f, 0}}, "OK", "Green", {},
                Call(popUp, &game::PopUp::CloseButton));
    return popUp;
}

game::PopupDescribe& DescriptionBox(GameObject& root, std::function<void()> onConfirm) {
    auto& card = Card(root, "", 720);
    auto& box = root.AddComponent<game::PopupDescribe>();
    PictureButton("Dismiss", card, {{1, 1}, {-36, -36}, {130, 130}, {1, 1}}, "Sprites/Menu/Close",
                  Call(box, &game::PopupDescribe::CloseButton));
    // Centred, 520 units span 180 to 700 of the card, and the close button starts at 714.
    box.TitleText = &Label("Title", card, Under(50, {520, 120}), "", 76);  // clear of the close button
    box.AlertText = &Paragraph("Alert", card, Under(190, {760, 300}), "", 48);
    // Passed on without a handle of its own, so whatever `onConfirm` captures must outlive the
    // button or be guarded, as Call does. An empty one leaves the button without an action.
    CandyButton("Confirm", card, {{0.5f, 0}, {0, 60}, {420, 140}, {0.5f, 0}}, "Buy", "Green", "Shop",
                std::move(onConfirm));
    return box;
}

void RegisterUiTemplates() {
    RegisterGamePlayHud();
    // These paths are the keys the startup scene gives to Template::Find, so renaming one means
    // changing it there too.
    RegisterUiTemplate("UI/Pause", BuildPause);
    RegisterUiTemplate("UI/Settings", BuildSettings);
    RegisterUiTemplate("UI/GameOver", BuildGameOver);
    RegisterUiTemplate("UI/LevelComplete", BuildLevelComplete);
    RegisterUiTemplate("UI/CameraPopup", BuildCameraPopup);
    // The wrapper drops the returned box, which only screens that build one on a child of their
    // own need.
    RegisterUiTemplate("UI/PopUp", [](GameObject& root) { MessageBox(root); });
    RegisterUiTemplate("UI/PopupDescribe", [](GameObject& root) { DescriptionBox(root, {}); });
    RegisterUiTemplate("UI/WaitingLoader", BuildWaitingLoader);
}

}  // namespace content
