/*
 * Feeds fingers, keys and raw SDL events into a running engine and checks what game code then
 * reads from Input. Events wait in a queue until a Harness step runs a frame, which turns them
 * into touches with a phase, a position and a movement since the frame before. So a test sends
 * events, steps, then reads, and that order matters. Further cases hold touches back for physics
 * steps, reuse finger ids and cancel touches when the window loses focus.
 */
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/gfx/Screen.h"
#include "engine/gfx/Window.h"
#include "engine/input/InputSystem.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "support/Harness.h"

namespace engine {
namespace {

using testing_support::Harness;

// Comparing this list with an expected one checks the number of touches and their order as well as
// the phases.
std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> phases;
    for (const Touch& t : Input::touches()) phases.push_back(t.phase);
    return phases;
}

TEST(Input, TouchGoesThroughItsPhasesOnePerFrame) {
    Harness h;
    using P = TouchPhase;
    EXPECT_EQ(Input::touchCount(), 0);
    h.TouchDown({100, 200});
    h.Step();
    ASSERT_EQ(Phases(), std::vector{P::Began});
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 200));
    h.Step();
    EXPECT_EQ(Phases(), std::vector{P::Stationary});
    h.TouchMove({110, 190});
    h.TouchMove({130, 170});  // two moves in one frame add up
    h.Step();
    EXPECT_EQ(Phases(), std::vector{P::Moved});
    // Measured from the position of the last frame, not from the last move event: (130, 170) -
    // (100, 200) = (30, -30).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, -30));
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
    h.TouchUp({140, 170});
    h.Step();
    EXPECT_EQ(Phases(), std::vector{P::Ended});
    // The lift carries movement of its own: from (130, 170) to (140, 170) is (10, 0).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 0));
    // An ended touch is reported for one frame; after that the list is empty and index 0 is out of
    // range.
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST(Input, ALiftBetweenTwoPollsIsSeenInTheNextFrame) {
    Harness h;
    h.TouchDown({10, 10});
    h.TouchMove({20, 10});
    h.TouchUp({30, 10});
    h.TouchDown({50, 50});  // the same finger lands again before anything was polled
    // Landings and lifts each need a frame of their own, or game code would miss a phase. The move
    // folds into the rest, the second landing waits behind the first lift, and the fourth frame
    // has nothing new to report.
    const std::vector<std::vector<TouchPhase>> expected = {
        {TouchPhase::Began}, {TouchPhase::Ended}, {TouchPhase::Began}, {TouchPhase::Stationary}};
    for (const auto& phases : expected) {
        h.Step();
        EXPECT_EQ(Phases(), phases) << "frame " << Time::frameCount();
    }
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 50));
}

// Code that reads touches in FixedUpdate asks for this: a touch then begins and ends only in frames that take
// a physics step, while the clock runs.
TEST(Input, TouchesCanWaitForFramesThatTakeAPhysicsStep) {
    Harness h;
    InputSystem::Get().SetPointersWaitForFixedStep(true);
    std::vector<std::pair<TouchPhase, bool>> seen;  // phase, whether its frame took a step
    for (int frame = 0; frame < 24; ++frame) {
        if (frame % 2 == 0)
            h.TouchDown({10, 10});
        else
            h.TouchUp({10, 10});
        // fixedTime moves on when a physics step runs, so comparing it around the frame tells
        // whether that frame took one.
        const double stepsBefore = Time::fixedTime();
        h.Step();
        const bool stepped = Time::fixedTime() > stepsBefore;
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended)
                seen.emplace_back(t.phase, stepped);
    }
    // Without a minimum count the loop below would pass even if the touches had been lost while
    // waiting.
    ASSERT_GE(seen.size(), 12u);
    for (const auto& [phase, stepped] : seen) EXPECT_TRUE(stepped);

    Time::SetTimeScale(0);  // paused: no steps, but the menus still take touches
    h.TouchDown({20, 20});
    // No physics step will come while paused, so a touch that still waited for one would be stuck.
    // The landing has to show in this very frame.
    h.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Time::SetTimeScale(1);
}

// A quick flick: the finger lands and has moved before the next poll, then moves every frame and lifts.
// Whether touches wait for physics steps and whether the landing frame takes one, the touch begins where
// the finger landed and ends where it lifted.
TEST(Input, AQuickTouchBeginsWhereItLandedHoweverFramesAndStepsFall) {
    struct Case {
        bool waitForSteps;
        bool landingFrameSteps;
        double frameSeconds;
    } cases[] = {{false, true, 1 / 60.0},  {true, true, 1 / 60.0}, {true, false, 1 / 60.0},
                 {true, false, 1 / 120.0}, {true, true, 1 / 30.0}, {false, false, 1 / 120.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "waiting " << c.waitForSteps << ", step in the landing frame "
                                        << c.landingFrameSteps << ", frame " << c.frameSeconds << " s");
        Harness h;
        InputSystem::Get().SetPointersWaitForFixedStep(c.waitForSteps);
        // Idle frames shift the physics clock until the next frame is, or is not, due for a step,
        // as the case asks. The search gives up after 10 frames, and the assertion below then ends
        // the test.
        for (int i = 0; i < 10 && FrameLoop::FixedStepDue(c.frameSeconds) != c.landingFrameSteps; ++i)
            h.Step(1, c.frameSeconds);
        ASSERT_EQ(FrameLoop::FixedStepDue(c.frameSeconds), c.landingFrameSteps);
        h.TouchDown({100, 100});
        // Landing and first move reach the same poll, so a touch that took the newest position
        // would begin at y 160 instead of 100.
        h.TouchMove({100, 160});
        std::vector<TouchPhase> phases;
        // No event here uses a negative position, so a phase that fails to appear also fails the
        // position checks at the end.
        Vec2 began{-1.0f}, ended{-1.0f};
        for (int frame = 0; frame < 12; ++frame) {
            // Moves to y 220, 280 and 340 in frames 0 to 2, then lifts at 400 in frame 3. The
            // frames after that leave a touch that waits for steps time to end.
            if (frame < 3) h.TouchMove({100, 220.0f + 60.0f * static_cast<float>(frame)});
            if (frame == 3) h.TouchUp({100, 400});
            h.Step(1, c.frameSeconds);
            if (Input::touchCount() == 0) continue;
            const Touch t = Input::GetTouch(0);
            // A phase that lasts several frames in a row is listed once.
            if (phases.empty() || phases.back() != t.phase) phases.push_back(t.phase);
            if (t.phase == TouchPhase::Began) began = t.position;
            if (t.phase == TouchPhase::Ended) ended = t.position;
        }
        EXPECT_EQ(began, Vec2(100, 100));
        EXPECT_EQ(ended, Vec2(100, 400));
        // Guards front() and back(), which must not be called on an empty vector.
        ASSERT_GE(phases.size(), 2u);
        EXPECT_EQ(phases.front(), TouchPhase::Began);
        EXPECT_EQ(phases.back(), TouchPhase::Ended);
    }
}

// The list is ordered by landing, while fingerId is the lowest free number, so index and id can
// differ: once finger 0 has lifted, finger 2 lands with id 0 but is listed second.
TEST(Input, FingersKeepLowFreeIdsInLandingOrder) {
    Harness h;
    h.TouchDown({1, 1}, 0);
    h.TouchDown({2, 2}, 1);
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    h.TouchUp({1, 1}, 0);
    h.Step();
    h.TouchDown({3, 3}, 2);
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the freed id is taken again
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

// Zeroes the whole event first, so the fields not set here hold no leftovers.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

TEST(Input, BackKeyIsReleasedInOneFrameForEscapeAndThePhoneKey) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Harness h;
        Window::Dispatch(KeyEvent(SDL_KEYDOWN, key));
        h.Step();
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
        EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
        Window::Dispatch(KeyEvent(SDL_KEYUP, key));
        h.Step();
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
        EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
        h.Step();
        EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    }
}

TEST(Input, SdlFingerAndMouseEventsBecomeTouchesInScreenPixels) {
    Harness h;
    Screen::SetSize(1080, 1920);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 3;
    finger.tfinger.fingerId = 42;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;  // SDL counts from the top
    SDL_Event echo = finger;   // SDL's mouse-made copy of a touch
    echo.tfinger.touchId = SDL_MOUSE_TOUCHID;
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 100;
    mouse.button.y = 20;
    SDL_Event touchMouse = mouse;  // SDL's mouse-made copy of a touch
    touchMouse.button.which = SDL_TOUCH_MOUSEID;
    auto& input = InputSystem::Get();
    // The result tells whether the event was taken. Refusing the two copies keeps one press from
    // counting as two touches.
    EXPECT_TRUE(input.HandleSdlEvent(finger));
    EXPECT_FALSE(input.HandleSdlEvent(echo));
    EXPECT_TRUE(input.HandleSdlEvent(mouse));
    EXPECT_FALSE(input.HandleSdlEvent(touchMouse));
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Screen pixels count from the bottom: x = 0.25 * 1080 = 270 and y = (1 - 0.75) * 1920 = 480.
    // The mouse event is already in pixels, so just its y is flipped: 1920 - 20 = 1900.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(270, 480));
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(100, 1900));

    // No lift is sent for either finger; losing the focus alone must end the held touches, as
    // Canceled for one frame.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleSdlEvent(focus);
    h.Step();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Phases(), (std::vector{TouchPhase::Canceled, TouchPhase::Canceled}));
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine
