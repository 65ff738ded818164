// The in-play HUD and the floating texts of play.
#include "content/Content.h"
#include "content/SpriteGeometry.h"
#include "content/UiKit.h"
#include "core/GrumpelMeter.h"
#include "engine/gui/LayoutGroup.h"
#include "ui/DestroyAlert.h"
#include "ui/DestroyScore.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/SafeAreaBounds.h"

namespace content {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {
constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kTop{0.5f, 1}, kBottomLeft{0, 0};

constexpr float kDialWidth = 400;
// The dial sits in the middle of what the badges (up to 320 units from the left) and the pause button (154
// from the right) leave, 12 units clear of each: clear of both down to a stage 904 units wide (400 x 1000).
constexpr float kDialShift = (332 - 166) / 2.0f;

// Takes a picture out of touch handling, so a touch on it reaches what lies beneath, such as the
// button under an icon.
void Decor(engine::Graphic& graphic) {
    graphic.SetRaycastTarget(false);
}

// A badge with a number on its right part (the left end carries the badge's mark).
engine::Text& Badge(const char* name, engine::Transform& parent, float top, const char* sprite,
                    const char* text) {
    // Narrow enough to end short of the meter's dial in the middle of the top.
    auto& badge = Picture(name, parent, {kTopLeft, {24, top}, {296, 103}}, sprite);
    Decor(badge);
    auto& label = Label(std::string(name) + "Text", badge.transform(), {{0.6f, 0.5f}, {0, 0}, {180, 90}},
                        text, 54, ui_colors::kInk);
    return label;
}

// The needle turns about its hub, which sits on the dial's hub, and reaches into the dial's ring at the size
// its picture's geometry gives.
void BuildMeterGauge(engine::Transform& hud) {
    const SpriteGeometry dialShape = ReadSpriteGeometry("Sprites/HUD/MeterDial");
    const SpriteGeometry needleShape = ReadSpriteGeometry("Sprites/HUD/MeterNeedle");
    const float scale = kDialWidth / dialShape.size().x;
    auto& dial = Picture("GrumpelMeterDial", hud, {kTop, {kDialShift, -18}, dialShape.size() * scale},
                         "Sprites/HUD/MeterDial");
    Decor(dial);
    const Vec2 needleSize = needleShape.size() * needleShape.dialScale() * scale;
    auto& needle = Picture(
        "GrumpelMeterNeedle", dial.transform(),
        {dialShape.hub() / dialShape.size(), {0, 0}, needleSize, needleShape.hub() / needleShape.size()},
        "Sprites/HUD/MeterNeedle");
    Decor(needle);
    needle.gameObject().AddComponent<game::GrumpelMeter>();
}

void BuildAbilityControls(GameObject& root, game::GamePlayUIPanel& hud) {
    auto& button = PictureButton("AbilityItem", root.transform(), {kBottomLeft, {36, 400}, {190, 190}},
                                 "Sprites/HUD/AbilityButton");
    auto& icon = Picture("Icon", button.transform(), {}, "Sprites/Abilities/Power");
    Fill(icon.gameObject(), 28);  // the icon covers about 0.7 of the button
    Decor(icon);
    // The multiplier over the streak icon, which itself carries no number.
    auto& mark = ShadowLabel("StreakMark", button.transform(), {{0.5f, 0}, {0, 34}, {170, 80}, {0.5f, 0}}, "",
                             60, ui_colors::kScoreGold);
    mark.SetRaycastTarget(false);
    // Starts hidden; the panel gets the pointer through StreakIconText below.
    mark.gameObject().SetActive(false);
    hud.StreakIconText = &mark;
    auto& fill = Picture("AbilityFill", button.transform(), {}, "Sprites/HUD/AbilityRing");
    Fill(fill.gameObject());
    Decor(fill);
    // The ring is drawn as a sector that starts at the top, so a fill amount of 0.25 shows a
    // quarter of it.
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Radial360);
    fill.SetFillOrigin(engine::Image::Origin::Top);

    // Shares the button's centre line, 43 + 176 / 2 = 36 + 190 / 2 = 131, and starts 20 above the
    // button's top at 400 + 190 = 590. Moving or resizing the button means adjusting these
    // numbers.
    auto& dock = Picture("AbilityDock", root.transform(), {kBottomLeft, {43, 610}, {176, 870}},
                         "Sprites/HUD/DockPanel");
    // Lets the panel picture stretch to the tall rect instead of keeping its own proportions.
    dock.SetPreserveAspect(false);
    auto& column = dock.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    // Leaves 176 - 36 = 140 across for entries 136 wide, and 870 - 36 = 834 in height. Five
    // entries with their spacing take 704 and fit; six would take 846.
    column.padding = {18, 18, 18, 18};
    column.spacing = 6;
    // Without forced expansion the entries aren't spread over the spare room, and the alignment
    // below packs them from the top.
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;
    column.childAlignment = engine::TextAnchor::UpperCenter;

    hud.AbilityItem = &button;
    hud.AbilityFill = &fill;
    hud.AbilityDock = &dock.transform();
    // Requires "UI/AbilityEntry" to be registered before the HUD is built, which is why
    // RegisterGamePlayHud registers it first.
    hud.AbilityBtnPrefab = engine::Template::Find("UI/AbilityEntry");
}

void BuildHud(GameObject& root) {
    Fill(root);
    root.AddComponent<game::SafeAreaBounds>();
    auto& hud = root.AddComponent<game::GamePlayUIPanel>();
    hud.ScoreText = &Badge("Score", root.transform(), -24, "Sprites/HUD/ScoreBadge", "0");
    // The badges are 103 high and placed 112 apart, which leaves a gap of 9 between them.
    hud.TargetText = &Badge("Target", root.transform(), -136, "Sprites/HUD/TargetBadge", "0");
    BuildMeterGauge(root.transform());

    auto& streak = Label("StreakMultiplier", root.transform(), {kTop, {0, -300}, {320, 130}}, "2X", 110,
                         ui_colors::kStreakOrange);
    streak.gameObject().SetActive(false);
    hud.StreakMuliplierText = &streak;

    // The click handler keeps a Ref instead of a plain pointer and tests it on each click, so a
    // click does nothing once the Ref is empty.
    const Ref<game::GamePlayUIPanel> self(&hud);
    PictureButton("Pause", root.transform(), {kTopRight, {-24, -24}, {130, 130}}, "Sprites/HUD/Pause",
                  [self] {
                      if (self) self->OnPauseClick();
                  });
    BuildAbilityControls(root, hud);
}

// One ability in the dock: its icon (the button's own image) and the count the player owns.
void BuildAbilityEntry(GameObject& root) {
    auto* rect = engine::RectTransform::Of(root);
    rect->SetSizeDelta({136, 136});
    auto& icon = root.AddComponent<engine::Image>();
    icon.SetPreserveAspect(true);
    root.AddComponent<engine::Button>();
    // Big enough to read on a small phone: about 30 pixels across at 360 pixels of width.
    auto& bubble =
        Picture("CountBubble", root.transform(), {{1, 0}, {14, -14}, {88, 88}}, "Sprites/HUD/CountBubble");
    // The bubble overlaps the entry's corner, so it must let touches through for the whole icon to
    // work as a button.
    Decor(bubble);
    Label("Count", bubble.transform(), {{0.5f, 0.5f}, {0, 3}, {88, 88}}, "0", 54, ui_colors::kCream);
}

void BuildScoreEffectText(GameObject& root) {
    auto* rect = engine::RectTransform::Of(root);
    // Both anchors are the same point, 62 percent up the parent, so the size delta below is the
    // text's actual size.
    rect->SetAnchorMin({0.5f, 0.62f});
    rect->SetAnchorMax({0.5f, 0.62f});
    rect->SetSizeDelta({320, 120});
    auto& text = root.AddComponent<engine::Text>();
    text.SetFontSize(84);
    text.SetColor(ui_colors::kScorePink);
    text.SetOutline(ui_colors::kCream, 6);  // reads over the character's face as well as over the lawn
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    // A score wider than the 320 of the rect runs past its sides instead of wrapping onto a second
    // line.
    text.SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
    // The text floats over the play area and must not catch the player's touches.
    text.SetRaycastTarget(false);
    root.AddComponent<game::DestroyScore>();
}

void BuildAbilityAlert(GameObject& root) {
    engine::RectTransform::Of(root)->SetSizeDelta({420, 110});
    auto& text = root.AddComponent<engine::Text>();
    text.SetText("Power up!");
    text.SetFontSize(70);
    text.SetColor(ui_colors::kStreakOrange);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    root.AddComponent<game::DestroyAlert>();
}
}  // namespace

void RegisterGamePlayHud() {
    RegisterUiTemplate("UI/AbilityEntry", BuildAbilityEntry);
    RegisterUiTemplate("UI/GamePlay", BuildHud);
    RegisterUiTemplate("UI/ScoreEffectText", BuildScoreEffectText);
    RegisterUiTemplate("UI/AbilityAlert", BuildAbilityAlert);
}

}  // namespace content
