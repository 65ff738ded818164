/*
 * Drives the UI with simulated touches and checks which components hear of them and what reaches
 * the batch. The tests build images and buttons through the fixture, press them through its
 * harness, then read click counters, a drag probe or the quads of the last frame. Positions are in
 * screen pixels from the lower left, and on the fixture's 1080 x 1920 screen the canvas centre is
 * (540, 960). Counters are locals captured by reference, so they are declared before the buttons
 * that count into them.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "UiFixture.h"
#include "engine/gfx/UiBatch.h"
#include "engine/gui/EventHandlers.h"
#include "engine/gui/RectMask2D.h"
#include "engine/object/Template.h"

namespace engine {
namespace {

using UiEvents = UiTest;

TEST_F(UiEvents, AClickAtTheButtonsCentreCallsItsListenerOnce) {
    int clicks = 0;
    Button& play = ButtonAt("Play", {300, 120}, {0, -400}, clicks);
    ASSERT_TRUE(harness.PressButton("Play"));
    EXPECT_EQ(clicks, 1);
    harness.Tap({100, 100});  // beside it
    EXPECT_EQ(clicks, 1);

    int second = 0;
    const int id = play.onClick.AddListener([&] { ++second; });
    // Clears the list while the click is still being delivered: the listeners before it have run
    // (clicks 1 to 2, second 0 to 1), and the one after it must not.
    play.onClick.AddListener([&] { play.onClick.RemoveAllListeners(); });
    play.onClick.AddListener([&] { ++second; });  // removed by the listener before it
    harness.PressButton("Play");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(play.onClick.listenerCount(), 0);
    play.onClick.RemoveListener(id);  // already gone: harmless
    harness.PressButton("Play");
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, TouchesGoToTheTopmostTargetAndDisabledButtonsSwallowThem) {
    int below = 0, above = 0;
    ButtonAt("Below", {400, 400}, {0, 0}, below);
    // Created after Below under the same parent, so it lies on top and is hit first; it spans 440
    // to 640 by 860 to 1060, and the tap at (540, 960) lies inside both buttons.
    Button& top = ButtonAt("Above", {200, 200}, {0, 0}, above);
    Image& topImage = *top.gameObject().GetComponent<Image>();
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int belowClicks, aboveClicks;
    };
    const Case cases[] = {
        {"later sibling is on top", [] {}, 0, 1},
        {"not interactable: blocks but does not click", [&] { top.SetInteractable(false); }, 0, 0},
        {"fully transparent still catches",
         [&] {
             topImage.SetColor({1, 1, 1, 0});
         },
         0, 1},
        {"not a raycast target: passes through", [&] { topImage.SetRaycastTarget(false); }, 1, 0},
        {"inactive: passes through", [&] { top.gameObject().SetActive(false); }, 1, 0},
        {"a canvas sorted above covers both",
         [&] {
             // Made without a parent, it is a canvas of its own rather than a child of the
             // fixture's; its full-screen image has no button, so the tap ends there and neither
             // counter moves.
             GameObject& overlay = RectTransform::CreateObject("Overlay");
             overlay.AddComponent<Canvas>().SetSortingOrder(5);
             ImageAt("Blocker", {1080, 1920}, {0, 0}, RectTransform::Of(overlay));
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        below = above = 0;
        c.setUp();
        harness.Tap({540, 960});
        EXPECT_EQ(below, c.belowClicks);
        EXPECT_EQ(above, c.aboveClicks);
        // Undo for the next case.
        top.SetInteractable(true);
        topImage.SetColor(Color::white());
        topImage.SetRaycastTarget(true);
        top.gameObject().SetActive(true);
        if (GameObject* overlay = GameObject::Find("Overlay")) Object::DestroyImmediate(overlay);
    }

    top.SetInteractable(false);
    // PressButton adds a failure itself when it cannot press. The macro accepts exactly one
    // non-fatal failure containing the given text, so the EXPECT_FALSE inside has to pass or there
    // would be two.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(harness.PressButton("Above")), "not interactable");
    top.gameObject().SetActive(false);
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(harness.PressButton("Above")), "no active object named 'Above'");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(harness.PressButton("Nowhere")), "no active object");
}

TEST_F(UiEvents, MasksClipDrawingAndTouches) {
    RectTransform& viewport = Element("Viewport", {200, 200});
    viewport.gameObject().AddComponent<RectMask2D>();
    int clicks = 0;
    ButtonAt("Item", {200, 600}, {0, 0}, clicks, &viewport);  // sticks out above and below
    harness.Step();
    const auto& quads = UiBatch::Get().quads();
    ASSERT_EQ(quads.size(), 1u);
    ASSERT_TRUE(quads[0].clip.has_value());
    // The clip is the viewport on the screen: 540 - 100 = 440 and 960 - 100 = 860. The item
    // reaches from 660 to 1260, so a tap at y = 1200 meets the item but not the viewport, which
    // ends at 1060.
    EXPECT_EQ(*quads[0].clip, (Rect{440, 860, 200, 200}));
    harness.Tap({540, 1200});  // on the item, outside the viewport
    EXPECT_EQ(clicks, 0);
    harness.Tap({540, 1000});
    EXPECT_EQ(clicks, 1);
}

// Adds up the deltas it is given so that the sum can be compared with the whole way from press to
// release.
struct DragProbe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    Vec2 total{0.0f};
    int begins = 0, drags = 0, ends = 0;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override {
        total += e.delta;
        ++drags;
    }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

TEST_F(UiEvents, DragDeltasAddUpToThePointersMovement) {
    RectTransform& picture = Element("Picture", {800, 800});
    picture.gameObject().AddComponent<Image>();
    auto& probe = picture.gameObject().AddComponent<DragProbe>();
    int clicks = 0;
    // A child of the picture with a button but no drag handler, so a drag begun on it is expected
    // to reach the probe on its parent.
    ButtonAt("Sticker", {200, 200}, {0, 0}, clicks, &picture);

    struct Case {
        Vec2 from, to;
        int frames;
    };
    for (const Case& c : {Case{{540, 960}, {740, 860}, 7}, Case{{300, 700}, {303.5f, 1190.25f}, 13},
                          Case{{540, 960}, {541, 966}, 3}}) {
        probe.total = Vec2{0.0f};
        probe.begins = probe.ends = 0;
        harness.Swipe(c.from, c.to, c.frames);
        // The first swipe is about 223.6 pixels long, the third about 6.1. Below 10 no drag begins
        // and the sum stays 0; from 10 on, the sum must include the movement made before the drag
        // was recognised.
        const bool dragged = glm::length(c.to - c.from) >= 10.0f;
        EXPECT_NEAR(probe.total.x, dragged ? c.to.x - c.from.x : 0.0f, 1e-3f);
        EXPECT_NEAR(probe.total.y, dragged ? c.to.y - c.from.y : 0.0f, 1e-3f);
        EXPECT_EQ(probe.begins, dragged ? 1 : 0);
        EXPECT_EQ(probe.ends, dragged ? 1 : 0);
    }
    EXPECT_EQ(clicks, 1) << "only the short swipe that started on the sticker is a click";
}

TEST_F(UiEvents, AThrowingListenerIsLoggedAndTheFrameGoesOn) {
    int clicks = 0;
    Button& a = ButtonAt("Broken", {200, 200}, {-300, 0}, clicks);
    a.onClick.AddListener([] { throw std::runtime_error("listener failed"); });
    int other = 0;
    ButtonAt("Fine", {200, 200}, {300, 0}, other);
    harness.PressButton("Broken");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(harness.Logged("listener failed"));
    harness.PressButton("Fine");
    EXPECT_EQ(other, 1);
}

TEST_F(UiEvents, ButtonsShowPressedAndDisabledTints) {
    int clicks = 0;
    Button& b = ButtonAt("Shop", {200, 200}, {0, 0}, clicks);
    Image& image = *b.gameObject().GetComponent<Image>();
    image.SetColor({1, 0.5f, 0, 1});
    harness.TouchDown({540, 960});
    harness.Step();
    EXPECT_TRUE(b.isPressed());
    ASSERT_EQ(UiBatch::Get().quads().size(), 1u);
    // The tint multiplies the image's colour: 0.5 green at a pressed factor of 0.78 gives 0.39.
    // The disabled tint has the same factor and also halves the alpha.
    EXPECT_TRUE(Color::Approximately(UiBatch::Get().quads()[0].color, Color{0.78f, 0.39f, 0, 1}));
    harness.TouchUp({540, 960});
    harness.Step();
    b.SetInteractable(false);
    harness.Step();
    EXPECT_TRUE(Color::Approximately(UiBatch::Get().quads()[0].color, Color{0.78f, 0.39f, 0, 0.5f}));
    EXPECT_EQ(image.color(), (Color{1, 0.5f, 0, 1})) << "the tint does not change the image's own colour";
    EXPECT_EQ(clicks, 1);
}

// The game's screens: a panel template instantiated under the main canvas, whose button removes the panel.
TEST_F(UiEvents, APanelFromATemplateLaysOutUnderTheCanvasAndCanRemoveItselfOnClick) {
    int clicks = 0;
    Template::Register(
        "UI/Pause",
        [&clicks](GameObject& root) {
            auto& panel = *RectTransform::Of(root);
            panel.SetAnchorMin({0, 0});
            panel.SetAnchorMax({1, 1});
            panel.SetSizeDelta({0, 0});
            root.AddComponent<Image>().SetColor({0, 0, 0, 0.5f});
            auto& close = *RectTransform::Of(RectTransform::CreateObject("Close", &panel));
            close.SetAnchorMin({1, 1});
            close.SetAnchorMax({1, 1});
            close.SetPivot({1, 1});
            close.SetSizeDelta({120, 120});
            close.SetAnchoredPosition({-30, -30});
            close.gameObject().AddComponent<Image>();
            // Destroys the panel that holds the very button being clicked; by the time PressButton
            // returns, the button may no longer be found.
            close.gameObject().AddComponent<Button>().onClick.AddListener([&clicks, &root] {
                ++clicks;
                Object::Destroy(&root);
            });
        },
        RectTransform::Make);
    Screen::SetSize(540, 960);
    GameObject* panel = Instantiate(Template::Find("UI/Pause"), &Root().transform());
    ASSERT_TRUE(panel);
    harness.Step();
    GameObject* closeObject = GameObject::Find("Close");
    ASSERT_TRUE(closeObject);
    const Rect close = RectTransform::Of(*closeObject)->ScreenRect();  // half-size screen: half-size pixels
    // (30 inset + 120 size) * 0.5 scale = 75 pixels from the right and top edges.
    EXPECT_NEAR(close.x, 540 - 75, 0.01f);
    EXPECT_NEAR(close.y, 960 - 75, 0.01f);
    EXPECT_NEAR(close.width, 60, 0.01f);
    ASSERT_TRUE(harness.PressButton("Close"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(GameObject::Find("Close"));
    harness.Tap({500, 920});  // where the button was
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
