/*
 * Checks how a panel is fitted to the part of the screen that the notch and the home bar leave
 * free. A case sets the screen size and safe area, boots to the main menu, and a shared check then
 * compares the anchors, the panel's screen rectangle and the top and bottom bars with the expected
 * values. The other tests reuse that check after the area or the size changes under a live menu,
 * and for panels created one by one from their templates.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/gfx/Screen.h"
#include "engine/gui/Canvas.h"
#include "support/PlayFixture.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/SafeAreaBounds.h"

namespace {

using engine::Rect;
using engine::Screen;
using engine::Vec2;
using game::SafeAreaBounds;

struct BarsCase {
    const char* label;
    Vec2 screen;
    Rect area;
    Vec2 anchorMin, anchorMax;
    std::optional<Rect> top, bottom;  // screen rectangles of the shown bars; none: hidden
};
void PrintTo(const BarsCase& c, std::ostream* os) {
    *os << c.label;
}
constexpr Vec2 kPhone{1080, 2340};
// Order matters, since later tests pick the first three entries by index. In the first, the area
// spans y from 102 to 2208, so the anchors are 102 / 2340 = 0.0436 and 2208 / 2340 = 0.9436, and
// the top bar is 2340 - 2208 = 132 high. Cuts at the sides get no bar.
const BarsCase kPhones[] = {
    {"notch at the top, home bar below",
     kPhone,
     {0, 102, 1080, 2106},
     {0, 0.0436f},
     {1, 0.9436f},
     Rect{0, 2208, 1080, 132},
     Rect{0, 0, 1080, 102}},
    {"whole screen", kPhone, {0, 0, 1080, 2340}, {0, 0}, {1, 1}, std::nullopt, std::nullopt},
    {"notch at the top only",
     kPhone,
     {0, 0, 1080, 2250},
     {0, 0},
     {1, 0.9615f},
     Rect{0, 2250, 1080, 90},
     std::nullopt},
    {"a corner cut on the left too",
     kPhone,
     {40, 102, 1040, 2106},
     {0.0370f, 0.0436f},
     {1, 0.9436f},
     Rect{0, 2208, 1080, 132},
     Rect{0, 0, 1080, 102}},
    // The layout keeps its portrait stage in the middle of a wide screen; the strips run across the screen.
    {"wide screen",
     {1600, 960},
     {0, 44, 1600, 872},
     {0, 0.0458f},
     {1, 0.9542f},
     Rect{0, 916, 1600, 44},
     Rect{0, 0, 1600, 44}},
    {"phone on its side, notch at the left",
     {2340, 1080},
     {132, 0, 2106, 1080},
     {0, 0},
     {1, 1},
     std::nullopt,
     std::nullopt},
};

class SafeArea : public testing_support::PlayFixture {
  protected:
    void TearDown() override {
        // These settings are static and outlive the test, so the next one in the same process
        // would otherwise start with this test's phone.
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Screen::SetSafeArea(std::nullopt);
        Screen::SetFullScreenMode(Screen::FullScreenMode::Windowed);
    }
    void Boot() {
        engine::PlayerPrefs::SetInt("AvatarSelected", 1);
        harness.LoadScene(content::kStartupScene);
        ASSERT_TRUE(
            harness.StepUntil([] { return static_cast<bool>(game::MainMenuUIPanel::instance); }, 200));
        // One more frame for the menu's bounds to run, as they are read straight after Boot.
        harness.Step();
    }
    SafeAreaBounds& menuBounds() { return *game::MainMenuUIPanel::instance->GetComponent<SafeAreaBounds>(); }

    static void ExpectRect(const Rect& got, const Rect& want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 0.5f) << what;
        EXPECT_NEAR(got.y, want.y, 0.5f) << what;
        EXPECT_NEAR(got.width, want.width, 0.5f) << what;
        EXPECT_NEAR(got.height, want.height, 0.5f) << what;
    }
    /// The bounds fit `area`, and each bar covers the strip it stands for or is hidden.
    static void ExpectFitted(SafeAreaBounds& bounds, const BarsCase& c) {
        ASSERT_TRUE(bounds.rectTrans && bounds.rectTransTop && bounds.rectTransBottom);
        EXPECT_TRUE(bounds.SafeAreaApplied);
        EXPECT_EQ(bounds.lastSafeArea, c.area);
        // The tolerance fits the table, whose anchors are rounded to four decimals.
        EXPECT_NEAR(bounds.rectTrans->anchorMin().x, c.anchorMin.x, 1e-4f);
        EXPECT_NEAR(bounds.rectTrans->anchorMin().y, c.anchorMin.y, 1e-4f);
        EXPECT_NEAR(bounds.rectTrans->anchorMax().x, c.anchorMax.x, 1e-4f);
        EXPECT_NEAR(bounds.rectTrans->anchorMax().y, c.anchorMax.y, 1e-4f);
        // The panel lives on the canvas stage, which can be narrower than a wide screen, so it is
        // expected to fill only the part of the area inside the stage.
        const Rect stage = bounds.gameObject().GetComponentInParent<engine::Canvas>()->stage();
        ExpectRect(bounds.rectTrans->ScreenRect(), engine::IntersectRects(c.area, stage), "the panel");
        // Screen pixels per canvas unit; a bar's size in pixels divided by it gives the size the
        // layout stores.
        const float unit = bounds.gameObject().GetComponentInParent<engine::Canvas>()->scaleFactor();
        auto bar = [&](const engine::Ref<engine::RectTransform>& rect, const std::optional<Rect>& want,
                       const char* what) {
            EXPECT_EQ(rect->gameObject().activeSelf(), want.has_value()) << what;
            if (!want) return;
            ExpectRect(rect->ScreenRect(), *want, what);
            EXPECT_NEAR(rect->sizeDelta().x, want->width / unit, 1e-2f) << what << " in canvas units";
            EXPECT_NEAR(rect->sizeDelta().y, want->height / unit, 1e-2f) << what << " in canvas units";
        };
        bar(bounds.rectTransTop, c.top, "Top");
        bar(bounds.rectTransBottom, c.bottom, "Bottom");
    }
};

class SafeAreaOnPhones : public SafeArea, public ::testing::WithParamInterface<BarsCase> {};

TEST_P(SafeAreaOnPhones, TheMenuFitsTheAreaAndBarsCoverTheStripsOutsideIt) {
    const BarsCase& c = GetParam();
    Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    Screen::SetSafeArea(c.area);
    Boot();
    SafeAreaBounds& bounds = menuBounds();
    ExpectFitted(bounds, c);
    EXPECT_EQ(bounds.rectTransTop->gameObject().name(), "Top");
    EXPECT_EQ(bounds.rectTransBottom->gameObject().name(), "Bottom");
    EXPECT_EQ(SafeAreaBounds::safeArea, c.area) << "recorded by the first bounds to run";
    EXPECT_EQ(Screen::fullScreenMode(), Screen::FullScreenMode::ExclusiveFullScreen);
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeAreaOnPhones, ::testing::ValuesIn(kPhones));

TEST_F(SafeArea, AChangedAreaOrScreenSizeIsAppliedAgain) {
    Screen::SetSize(1080, 2340);
    Boot();
    ExpectFitted(menuBounds(), kPhones[1]);
    // Goes from no bars to both, then to the top one, then to none, so a live panel has to show
    // bars and hide them again.
    for (const BarsCase& c : {kPhones[0], kPhones[2], kPhones[1]}) {
        SCOPED_TRACE(c.label);
        Screen::SetSafeArea(c.area);  // a rotation, or a phone that reports its notch late
        harness.Step();
        ExpectFitted(menuBounds(), c);
        EXPECT_EQ(SafeAreaBounds::safeArea, c.area);
    }
    // A taller window keeps the strips the notch and the home bar take.
    Screen::SetSafeArea(kPhones[0].area);
    // The area set for a height of 2340 keeps its insets on the new one, 102 below and 132 above,
    // so it grows to 2400 - 102 - 132 = 2166. The anchors follow as 102 / 2400 = 0.0425 and 2268 /
    // 2400 = 0.945.
    Screen::SetSize(1080, 2400);
    harness.Step();
    ExpectFitted(menuBounds(), {"taller",
                                {1080, 2400},
                                {0, 102, 1080, 2166},
                                {0, 0.0425f},
                                {1, 0.945f},
                                Rect{0, 2268, 1080, 132},
                                Rect{0, 0, 1080, 102}});
}

// Every screen of the game covers the notch-free part of the phone, with black strips beyond it.
TEST_F(SafeArea, EveryFullScreenPanelFitsTheArea) {
    Screen::SetSize(1080, 2340);
    Screen::SetSafeArea(kPhones[0].area);
    Boot();
    for (const char* path : {"UI/MainMenu", "UI/LevelSelection", "UI/Shop", "UI/GamePlay", "UI/Pause",
                             "UI/Settings", "UI/GameOver", "UI/LevelComplete"}) {
        SCOPED_TRACE(path);
        engine::GameObject* panel = game::UIManager::instance->InstantiateUI(engine::Template::Find(path));
        ASSERT_TRUE(panel);
        harness.Step();
        auto* bounds = panel->GetComponent<SafeAreaBounds>();
        ASSERT_TRUE(bounds) << "no safe-area bounds on the root";
        ExpectFitted(*bounds, kPhones[0]);
        // Destroyed, with a frame to take effect, so the next template is checked without this
        // panel on screen.
        engine::Object::Destroy(panel);
        harness.Step();
    }
}

}  // namespace
