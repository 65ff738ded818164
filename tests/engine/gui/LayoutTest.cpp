/*
 * Checks the arithmetic that turns anchors, pivots, sizes, scale and parents into rectangles on
 * the screen, and the layout groups and scroll views that move children about. A test sets up the
 * screen and canvas, builds elements through the fixture, steps the harness so that the layout is
 * brought up to date, and compares ScreenRect with numbers worked out by hand. Sizes and positions
 * set on elements are canvas units; on the 1080 x 1920 screen of the fixture one unit is one
 * pixel. Rectangles start at their lower left corner, with y growing upwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/gfx/Window.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/ScrollRect.h"

namespace engine {
namespace {

void ExpectRect(const Rect& got, const Rect& want, float tolerance = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.width, want.width, tolerance);
    EXPECT_NEAR(got.height, want.height, tolerance);
}

using LayoutMath = UiTest;

TEST_F(LayoutMath, AnchorsPivotsAndSizesPlaceRectsOnEveryScreen) {
    // With match 0.5 the canvas scale is the geometric mean of the two ratios: sqrt(1 * 2340 /
    // 1920), about 1.104.
    const float tall = std::sqrt(2340.0f / 1920.0f);  // half width ratio, half height ratio
    struct Case {
        const char* name;
        Vec2 screen;
        float match;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // screen pixels
    };
    // Expected rects follow from the anchors. Centred: 540 - 100 = 440 and 960 - 50 = 910.
    // Stretched: the size is added to the parent's, so 1080 - 100 = 980 and half of the missing
    // 100 lies on the left. Top right: 1080 - 20 - 100 = 960. Matched by width, the tall phone
    // keeps scale 1 and the canvas becomes 2340 units high, leaving 2340 - 200 = 2140.
    const Case cases[] = {
        {"centred",
         {1080, 1920},
         0.5f,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {440, 910, 200, 100}},
        {"stretched with insets",
         {1080, 1920},
         0.5f,
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-100, -200},
         {50, 100, 980, 1720}},
        {"top right corner",
         {1080, 1920},
         0.5f,
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {100, 50},
         {960, 1840, 100, 50}},
        {"bottom bar", {1080, 1920}, 0.5f, {0, 0}, {1, 0}, {.5f, 0}, {0, 40}, {0, 120}, {0, 40, 1080, 120}},
        {"top right, half-size window",
         {540, 960},
         0.5f,
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {100, 50},
         {480, 920, 50, 25}},
        {"top right, tall phone",
         {1080, 2340},
         0.5f,
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {100, 50},
         {1080 - 120 * tall, 2340 - 80 * tall, 100 * tall, 50 * tall}},
        {"stretched, tall phone matched by width",
         {1080, 2340},
         0.0f,
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-100, -200},
         {50, 100, 980, 2140}},
        {"notch-free area by anchors",
         {1080, 2340},
         0.5f,
         {0, 102.0f / 2340},
         {1, 2208.0f / 2340},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {0, 102, 1080, 2106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        canvas->SetMatchWidthOrHeight(c.match);
        RectTransform& rt = Element(c.name, c.size);
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        harness.Step();
        ExpectRect(rt.ScreenRect(), c.expected, 0.05f);
        // Laying out must not write back into the position that was set.
        EXPECT_NEAR(rt.anchoredPosition().x, c.position.x, 1e-3f);
        EXPECT_NEAR(rt.anchoredPosition().y, c.position.y, 1e-3f);
    }
}

TEST_F(LayoutMath, AnchorsFromTheSafeAreaFitTheNotchFreePartOfTheScreen) {
    Screen::SetSize(1080, 2340);
    Screen::SetSafeArea(Rect{0, 102, 1080, 2106});
    const Rect area = Screen::safeArea();
    RectTransform& panel = Element("Panel", {0, 0});
    // Anchors are fractions of the parent, so pixels are divided by the screen size: 102 / 2340 =
    // 0.0436 and (102 + 2106) / 2340 = 0.9436.
    panel.SetAnchorMin({area.x / 1080, area.y / 2340});
    panel.SetAnchorMax({area.xMax() / 1080, area.yMax() / 2340});
    EXPECT_NEAR(panel.anchorMin().y, 0.0436f, 1e-4f);
    EXPECT_NEAR(panel.anchorMax().y, 0.9436f, 1e-4f);
    harness.Step();
    ExpectRect(panel.ScreenRect(), area, 0.05f);
    Screen::SetSafeArea(std::nullopt);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2340}));
}

TEST_F(LayoutMath, ChildrenFollowTheirParentAndKeepTheirAnchoredPosition) {
    RectTransform& panel = Element("Panel", {400, 400});
    RectTransform& badge = Element("Badge", {40, 20}, {0, 0}, &panel);
    badge.SetAnchorMin({1, 0});
    badge.SetAnchorMax({1, 0});
    badge.SetPivot({0, 0});  // lower left on the panel's lower right
    badge.SetAnchoredPosition({5, 0});
    harness.Step();
    // The panel spans x 340 to 740, so its lower right corner plus 5 gives 745; at 600 wide it
    // ends at 840 and the badge moves to 845.
    ExpectRect(badge.ScreenRect(), {745, 760, 40, 20});

    panel.SetSizeDelta({600, 400});
    harness.Step();
    ExpectRect(badge.ScreenRect(), {845, 760, 40, 20});
    EXPECT_EQ(badge.anchoredPosition(), Vec2(5, 0));

    RectTransform& other = Element("Other", {100, 100}, {-300, 500});
    badge.SetParent(&other, false);
    harness.Step();
    EXPECT_EQ(badge.anchoredPosition(), Vec2(5, 0)) << "a new parent keeps the anchored position";
    ExpectRect(badge.ScreenRect(), {295, 1410, 40, 20});
    badge.SetParent(&panel);  // keeping the world pose
    harness.Step();
    ExpectRect(badge.ScreenRect(), {295, 1410, 40, 20});
    badge.SetParent(&other, false);
    harness.Step();

    badge.SetPosition({100, 200, 0});  // a tween moving it on the screen
    // Read before the next step: setting a world position has to update the anchored position at
    // once, and the step must then leave the badge there.
    EXPECT_NEAR(badge.anchoredPosition().x, 100 - 290 + 0.0f, 1e-3f);
    harness.Step();
    ExpectRect(badge.ScreenRect(), {100, 200, 40, 20});
}

TEST_F(LayoutMath, ScaleAndRotationTurnTheRectOnScreen) {
    RectTransform& rt = Element("Needle", {200, 100});
    rt.SetLocalEulerAngles({0, 0, 90});
    rt.SetLocalScale({2, 1, 1});
    harness.Step();
    // Scaled to 400 x 100 and then turned by 90 degrees, it stands 100 wide and 400 high about
    // (540, 960). Without the turn, the first point below would be outside and the second inside.
    ExpectRect(rt.ScreenRect(), {490, 760, 100, 400});
    EXPECT_TRUE(rt.ContainsScreenPoint({540, 1150}));
    EXPECT_FALSE(rt.ContainsScreenPoint({600, 960}));
}

TEST_F(LayoutMath, LayoutGroupsPlaceTheirChildren) {
    RectTransform& column = Element("Column", {500, 600});
    auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 10, 20, 20};
    group.spacing = 5;
    group.childControlWidth = true;
    group.childForceExpandHeight = false;
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = &Element("Row" + std::to_string(i), {50, 100}, {0, 0}, &column);
    rows[1]->gameObject().SetActive(false);  // inactive children take no room
    harness.Step();
    // The column spans x 290 to 790 with its top at 1260. Padding of 10 at either side leaves 480
    // of width, and 1260 - 20 - 100 = 1140. The next active row sits one spacing lower: 1140 - 5 -
    // 100 = 1035.
    ExpectRect(rows[0]->ScreenRect(), {300, 1140, 480, 100});
    ExpectRect(rows[2]->ScreenRect(), {300, 1035, 480, 100});

    RectTransform& grid = Element("Grid", {1000, 100}, {0, 0}, nullptr);
    auto& cells = grid.gameObject().AddComponent<GridLayoutGroup>();
    cells.cellSize = {300, 200};
    cells.spacing = {10, 20};
    cells.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    cells.constraintCount = 3;
    auto& fitter = grid.gameObject().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* items[7];
    for (int i = 0; i < 7; ++i) items[i] = &Element("Cell" + std::to_string(i), {1, 1}, {0, 0}, &grid);
    harness.Step();
    // Seven cells in three columns need three rows; the fitter replaces the height of 100 with
    // 640.
    EXPECT_FLOAT_EQ(grid.rect().height, 3 * 200 + 2 * 20);
    const Rect g = grid.ScreenRect();
    ExpectRect(items[0]->ScreenRect(), {g.x, g.yMax() - 200, 300, 200});
    // Index 5 is column 2 of row 1, counting from 0: 2 * (300 + 10) = 620 from the left, and 200 +
    // 20 + 200 = 420 from the top to its lower edge.
    ExpectRect(items[5]->ScreenRect(), {g.x + 620, g.yMax() - 420, 300, 200});
    ExpectRect(items[6]->ScreenRect(), {g.x, g.y, 300, 200});
}

TEST_F(LayoutMath, ScrollViewDragsItsContentWithinBounds) {
    RectTransform& view = Element("View", {400, 400});
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    view.gameObject().AddComponent<Image>();
    RectTransform& content = Element("Content", {400, 1000}, {0, 0}, &view);
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 1000});
    scroll.SetContent(&content);
    harness.Step();
    // The content hangs from the view's top and is 1000 high in a view of 400, so it can travel
    // 600: position 1 is the top, and 300 up gives 0.5.
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);

    harness.Swipe({540, 800}, {540, 1100}, 10);  // drag up by 300 px: content moves up
    EXPECT_NEAR(content.anchoredPosition().y, 300, 1e-3f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-4f);
    harness.Swipe({540, 800}, {540, 1500}, 10);  // past the bottom end: held there
    EXPECT_NEAR(content.anchoredPosition().y, 600, 1e-3f);
    scroll.SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content.anchoredPosition().y, 0, 1e-3f);

    // Smaller than the view: it rests where its pivot puts it, and the axis that does not scroll is left
    // alone.
    content.SetSizeDelta({-200, 300});
    content.SetAnchoredPosition({0, -40});
    harness.Step();
    // The offset of -40 is taken back to 0: the content's top returns to the view's top at 1160,
    // and 1160 - 300 = 860.
    ExpectRect(content.ScreenRect(), {440, 860, 200, 300});
    harness.Swipe({540, 1000}, {540, 700}, 5);
    ExpectRect(content.ScreenRect(), {440, 860, 200, 300});
}

TEST_F(LayoutMath, TheMouseWheelScrollsTheViewUnderThePointerWithinBounds) {
    RectTransform& view = Element("View", {400, 400});
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    view.gameObject().AddComponent<Image>();
    RectTransform& content = Element("Content", {0, 1000}, {0, 0}, &view);
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    scroll.SetContent(&content);
    harness.Step();
    // Moves the pointer first, because the wheel event built here is given an amount and no place.
    // The cast drops fractions, so notches should be whole.
    auto wheel = [&](float notches, Vec2 at) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = static_cast<int>(at.x);
        motion.motion.y = Screen::height() - static_cast<int>(at.y);  // window points run from the top
        Window::Dispatch(motion);
        SDL_Event turn{};
        turn.type = SDL_MOUSEWHEEL;
        turn.wheel.y = static_cast<Sint32>(notches);
        Window::Dispatch(turn);
        harness.Step();
    };
    wheel(-2, {540, 960});  // two notches towards the user: what is below comes up
    EXPECT_NEAR(content.anchoredPosition().y, 2 * scroll.scrollSensitivity, 1e-3f);
    wheel(-10, {540, 960});
    EXPECT_NEAR(content.anchoredPosition().y, 600, 1e-3f) << "held at the end";
    wheel(1, {100, 100});  // outside the view: nothing scrolls
    EXPECT_NEAR(content.anchoredPosition().y, 600, 1e-3f);
    // Covering the 600 units in ten notches takes a scrollSensitivity of at least 60, and the
    // first check needs two notches to stay within 600.
    wheel(10, {540, 960});
    EXPECT_NEAR(content.anchoredPosition().y, 0, 1e-3f) << "back at the start";
}

TEST_F(LayoutMath, ACanvasKeepingItsShapeIsAPortraitStageInAWideWindow) {
    canvas->SetKeepReferenceAspect(true);
    struct Case {
        Vec2 screen;
        Rect stage;  // screen pixels
    };
    // In a window wider than 9:16 the stage keeps the full height and is centred: at 800 x 600 it
    // is 600 * 9 / 16 = 337.5 wide, starting at (800 - 337.5) / 2 = 231.25.
    const Case cases[] = {{{540, 960}, {0, 0, 540, 960}},
                          {{540, 1200}, {0, 0, 540, 1200}},  // narrower than the layout: the whole screen
                          {{800, 600}, {231.25f, 0, 337.5f, 600}},
                          {{1920, 1080}, {656.25f, 0, 607.5f, 1080}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        RectTransform& corner = Element("Corner", {100, 100});
        corner.SetAnchorMin({0, 1});
        corner.SetAnchorMax({0, 1});
        corner.SetPivot({0, 1});
        harness.Step();
        ExpectRect(canvas->stage(), c.stage, 0.01f);
        ExpectRect(Root().ScreenRect(), c.stage, 0.05f);
        const float scale = canvas->scaleFactor();
        ExpectRect(corner.ScreenRect(), {c.stage.x, c.stage.yMax() - 100 * scale, 100 * scale, 100 * scale},
                   0.05f);
        Object::DestroyImmediate(&corner.gameObject());
    }
    Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace engine
