#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "engine/gfx/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/time/FrameLoop.h"
#include "gameplay/ThrowGuide.h"
#include "support/PlayFixture.h"

// Where a flick goes, through the real input path: a finger that lands, moves frame by frame and lifts.
namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::PlayFixture;

// How a finger and the frames meet: frame length, finger speed, whether the frame that sees the finger land
// takes a physics step, and where it lands.
struct Pace {
    double frameSeconds;
    float pixelsPerFrame;
    bool landingFrameSteps;
    Vec2 from;
};
const Pace kPaces[] = {
    {1 / 60.0, 58, false, {0.5f, 0.17f}},  // quick, from high in the zone: it used to begin above it
    {1 / 60.0, 25, true, {0.5f, 0.08f}},    {1 / 30.0, 120, true, {0.45f, 0.12f}},
    {1 / 120.0, 30, false, {0.55f, 0.05f}}, {1 / 120.0, 12, true, {0.5f, 0.19f}},
    {1 / 60.0, 5000, false, {0.5f, 0.1f}},  // lands and lifts before any frame sees it
};

class ThrowAim : public PlayFixture {
  protected:
    /// The finger lands at `pace.from`, and has already moved on by the time a frame sees it; it moves at the
    /// pace's speed to `pace.from + delta` and lifts there. Returns after the frame that saw the lift.
    void FingerFlick(Vec2 delta, const Pace& pace) {
        ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
        for (int i = 0;
             i < 10 && engine::FrameLoop::FixedStepDue(pace.frameSeconds) != pace.landingFrameSteps; ++i)
            harness.Step(1, pace.frameSeconds);
        const Vec2 a = Screen(pace.from), b = Screen(pace.from + delta);
        const int moves = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / pace.pixelsPerFrame)));
        harness.TouchDown(a);
        for (int k = 1; k <= moves; ++k) {
            const Vec2 at = a + (b - a) * (static_cast<float>(k) / static_cast<float>(moves));
            if (k < moves)
                harness.TouchMove(at);
            else
                harness.TouchUp(at);
            harness.Step(1, pace.frameSeconds);
        }
        for (int i = 0;
             i < 10 && (engine::InputSystem::Get().hasQueuedEvents() || engine::Input::touchCount() > 0); ++i)
            harness.Step(1, pace.frameSeconds);
    }

    /// The largest turn (degrees) of the waiting food over the coming frames; it must be back at rest after.
    float WiggleOverComingFrames() {
        engine::Ref<engine::GameObject> item = thrower().CurrentFoodItem;
        float most = 0;
        for (int frame = 0; frame < 40 && item; ++frame) {
            most = std::max(most, glm::degrees(glm::angle(item->transform().rotation())));
            harness.Step();
        }
        EXPECT_TRUE(item);
        if (item) {
            EXPECT_NEAR(glm::angle(item->transform().rotation()), 0.0f, 1e-4f) << "back at rest";
        }
        return most;
    }

    const Pace& NextPace() { return kPaces[paceIndex_++ % std::size(kPaces)]; }

  private:
    std::size_t paceIndex_ = 0;
};

// The mapping of the README: on each side a short flick reaches the near spot, a middle one the middle spot,
// a long one the far spot; the right side mirrors the left.
TEST_F(ThrowAim, EachSideAndLengthLandsOnItsSpotAndItsMirrorImageOnTheMirroredSpot) {
    Play(1);
    SetMovements("4");  // it stays wherever it is put
    const auto& heads = character().PossibleHeadPositions;
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(heads[i]->position().z, heads[i + 1]->position().z) << "each side counts from the front";
    struct Case {
        float dx, dy;
        int leftSpot, rightSpot;
    } cases[] = {
        {-0.2f, 0.04f, 1, 5},  {-0.3f, 0.11f, 1, 5}, {-0.1f, 0.15f, 2, 6},
        {-0.25f, 0.24f, 2, 6}, {-0.1f, 0.3f, 3, 7},  {-0.2f, 0.45f, 3, 7},
    };
    int throws = 0;
    for (const Case& c : cases) {
        for (const bool mirrored : {false, true}) {
            const int spot = mirrored ? c.rightSpot : c.leftSpot;
            const Pace& pace = NextPace();
            SCOPED_TRACE(testing::Message()
                         << "flick (" << (mirrored ? -c.dx : c.dx) << ", " << c.dy << ") from ("
                         << pace.from.x << ", " << pace.from.y << ") at " << pace.pixelsPerFrame
                         << " px per frame of " << pace.frameSeconds << " s, to spot " << spot);
            StandAt(spot);
            const int eaten = tally().eaten;
            FingerFlick({mirrored ? -c.dx : c.dx, c.dy}, pace);
            ASSERT_EQ(tally().throws, ++throws) << "the flick was dropped";
            EXPECT_EQ(game::ThrowMechanism::targetIndex, spot - 1);
            ASSERT_TRUE(Settle());
            EXPECT_EQ(tally().eaten, eaten + 1) << "missed the character at its spot";
        }
        // The mirrored spot is the mirror image of the spot.
        const Vec3 left = heads[c.leftSpot - 1]->position(), right = heads[c.rightSpot - 1]->position();
        EXPECT_FLOAT_EQ(left.x, -right.x);
        EXPECT_FLOAT_EQ(left.z, right.z);
        EXPECT_LT(left.x, 0.0f) << "seen from the player, spots 1 to 3 stand on the left";
    }
    EXPECT_EQ(tally().missed, 0);
}

TEST_F(ThrowAim, FlicksAimedAtTheCharacterGoToTheMiddle) {
    Play(1);
    SetMovements("4");
    const Vec3 head =
        engine::Camera::main()->WorldToViewportPoint(character().PossibleHeadPositions[3]->position());
    // Part of the way or all the way to the face, a little off to either side.
    struct Case {
        float share, slop;
    } cases[] = {{0.35f, 0.0f}, {0.6f, -0.03f}, {1.0f, 0.015f}, {0.8f, 0.0f}, {0.5f, 0.03f}, {1.0f, -0.015f}};
    for (const Case& c : cases) {
        const Pace& pace = NextPace();
        const Vec2 toFace = (Vec2(head) - pace.from) * c.share + Vec2(c.slop, 0);
        SCOPED_TRACE(testing::Message() << "flick (" << toFace.x << ", " << toFace.y << ")");
        const int eaten = tally().eaten;
        FingerFlick(toFace, pace);
        EXPECT_EQ(game::ThrowMechanism::targetIndex, 3);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(tally().eaten, eaten + 1);
    }
    EXPECT_EQ(tally().throws, static_cast<int>(std::size(cases)));
}

// A swipe that misses the food, or one that barely moves, throws nothing; the food wiggles instead of
// nothing happening at all. A swipe high up the screen is no attempt at a throw and moves nothing.
TEST_F(ThrowAim, SwipesFromOutsideTheZoneOrTooShortThrowNothingAndTheFoodWiggles) {
    Play(1);
    harness.Step(5);
    struct Case {
        Vec2 from, delta;
        bool wiggles;
    } cases[] = {
        {{0.61f, 0.1f}, {-0.1f, 0.4f}, true}, {{0.39f, 0.1f}, {0.0f, 0.3f}, true},
        {{0.5f, 0.21f}, {0.0f, 0.3f}, true},  {{0.3f, 0.35f}, {0.2f, 0.3f}, true},
        {{0.5f, 0.1f}, {0.05f, 0.01f}, true}, {{0.5f, 0.1f}, {0.0f, -0.05f}, true},
        {{0.5f, 0.7f}, {0.0f, 0.2f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from (" << c.from.x << ", " << c.from.y << ") by (" << c.delta.x
                                        << ", " << c.delta.y << ")");
        Pace pace = NextPace();
        pace.from = c.from;
        FingerFlick(c.delta, pace);
        const float wiggle = WiggleOverComingFrames();
        if (c.wiggles)
            EXPECT_GT(wiggle, 5.0f);
        else
            EXPECT_LT(wiggle, 1e-3f);
    }
    EXPECT_EQ(tally().throws, 0);
    EXPECT_FALSE(thrower().DelayThrow);
}

// After a throw the next food moves up; a swipe is not taken until it is in place. "Throw It!" and the food's
// full size say when it is, frame by frame, and a swipe that comes too early makes the food wiggle.
TEST_F(ThrowAim, ThrowItShowsOnlyWhenASwipeWillThrowAndASwipeBeforeThatWiggles) {
    Play(1);
    SetMovements("4");
    harness.Step(5);
    auto waiting = [&]() -> game::ThrowableItem* {
        for (auto* item : {thrower().CurrentFoodItem.Get(), thrower().NextFoodItem.Get()}) {
            auto* food = item ? item->GetComponent<game::ThrowableItem>() : nullptr;
            if (food && !food->Thrown) return food;
        }
        return nullptr;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "throw " << round + 1);
        ThrowAt(3);
        ASSERT_TRUE(thrower().DelayThrow);
        int lockedFrames = 0;
        while (thrower().DelayThrow && lockedFrames < 600) {
            const game::ThrowableItem* food = waiting();
            ASSERT_TRUE(food);
            EXPECT_NE(food->itemText->text(), "Throw It!") << lockedFrames << " frames after the throw";
            EXPECT_LT(food->transform().localScale().x, 0.95f)
                << "looks ready, " << lockedFrames << " frames in";
            harness.Step();
            ++lockedFrames;
        }
        EXPECT_GT(lockedFrames, 20);
        const game::ThrowableItem* ready = waiting();
        ASSERT_TRUE(ready);
        EXPECT_EQ(ready->itemText->text(), "Throw It!") << "as soon as a swipe is taken";
        harness.Step(10);
        EXPECT_NEAR(ready->transform().localScale().x, 1.0f, 1e-3f);
    }

    // Swipes while the next food moves up, early and late in the lock: not thrown, and the food wiggles.
    for (const double after : {0.05, 0.3}) {
        SCOPED_TRACE(testing::Message() << "a swipe " << after << " s after a throw");
        ThrowAt(3);
        const int throws = tally().throws;
        harness.AdvanceGameSeconds(after);
        ASSERT_TRUE(thrower().DelayThrow);
        game::ThrowableItem* food = waiting();
        ASSERT_TRUE(food);
        engine::Ref<engine::GameObject> item = &food->gameObject();
        harness.TouchDown(Screen(kLaunch));
        harness.Step();
        harness.TouchUp(Screen(kLaunch + kAim[3]));
        float most = 0;
        for (int frame = 0; frame < 30 && item; ++frame) {
            harness.Step();
            most = std::max(most, glm::degrees(glm::angle(item->transform().localRotation())));
        }
        EXPECT_EQ(tally().throws, throws) << "the lock drops the swipe";
        EXPECT_GT(most, 5.0f) << "and the food says so";
        ASSERT_TRUE(Settle());
    }
}

TEST_F(ThrowAim, WhileTheFingerIsDownTheMarkerShowsWhereALiftWouldThrow) {
    Play(1);
    harness.Step(5);
    auto* guides = thrower().gameObject().transform().Find("ThrowGuides");
    ASSERT_TRUE(guides);
    auto& guide = *guides->gameObject().GetComponent<game::ThrowGuide>();
    engine::GameObject& marker = *guide.aimMarker;
    const auto& heads = character().PossibleHeadPositions;
    auto markedSpot = [&]() -> int {
        if (!marker.activeInHierarchy()) return 0;
        for (int i = 0; i < 7; ++i) {
            const Vec3 foot = heads[i]->position() * Vec3(1, 0, 1) + guide.markerOffset;
            if (glm::length(marker.transform().position() - foot) < 1e-4f) return i + 1;
        }
        return -1;
    };

    game::ThrowMechanism::targetIndex = 3;
    harness.TouchDown(Screen(kLaunch));
    harness.Step();
    EXPECT_EQ(markedSpot(), 0) << "no rise yet, no throw yet";
    // A drag that wanders over several spots before it lifts.
    const struct {
        Vec2 at;
        int spot;
    } path[] = {{{0.0f, 0.05f}, 4}, {{-0.3f, 0.05f}, 1}, {{-0.3f, 0.2f}, 2},
                {{-0.3f, 0.4f}, 3}, {{0.3f, 0.4f}, 7},   {{0.3f, 0.1f}, 5}};
    for (const auto& step : path) {
        harness.TouchMove(Screen(kLaunch + step.at));
        do harness.Step();  // a frame without a physics step holds touches back
        while (engine::InputSystem::Get().hasQueuedEvents());
        EXPECT_EQ(markedSpot(), step.spot) << "at (" << step.at.x << ", " << step.at.y << ")";
    }
    EXPECT_EQ(game::ThrowMechanism::targetIndex, 3) << "the marker changes nothing";
    EXPECT_EQ(tally().throws, 0);
    harness.TouchUp(Screen(kLaunch + path[5].at));
    harness.Step(2);
    EXPECT_EQ(tally().throws, 1);
    EXPECT_EQ(game::ThrowMechanism::targetIndex, 4) << "thrown where the marker was";
    EXPECT_EQ(markedSpot(), 0);

    // A finger that landed outside the zone marks nothing.
    ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
    harness.TouchDown(Screen({0.7f, 0.1f}));
    harness.Step();
    harness.TouchMove(Screen({0.7f, 0.4f}));
    harness.Step();
    EXPECT_EQ(markedSpot(), 0);
    harness.TouchUp(Screen({0.7f, 0.4f}));
    harness.Step(2);
}

// The same window shapes a player meets: a portrait phone, a phone on its side (or a desktop window), a tall
// phone.
class ThrowAimInWindow : public ThrowAim, public testing::WithParamInterface<engine::Vec2> {
  protected:
    ThrowAimInWindow() {
        engine::Screen::SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    }
    ~ThrowAimInWindow() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
};

// Swipes are measured on the portrait stage, not on the whole window: a flick aims alike in every window,
// and the launch zone hugs the food as it does in portrait.
TEST_P(ThrowAimInWindow, SwipesAreMeasuredOnThePortraitStage) {
    Play(1);
    SetMovements("4");
    const engine::Rect stage = game::ThrowMechanism::Stage();
    EXPECT_NEAR(stage.width / stage.height, 9.0f / 16.0f, 1e-4f);
    EXPECT_TRUE(stage.width == GetParam().x || stage.height == GetParam().y) << "the stage fills one side";
    int throws = 0;
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(testing::Message() << "aimed at index " << index);
        FingerFlick(kAim[index], NextPace());
        ASSERT_EQ(tally().throws, ++throws) << "the flick was dropped";
        EXPECT_EQ(game::ThrowMechanism::targetIndex, index);
    }
    // Just beside the stage's launch zone: in a landscape window still in the middle fifth of the window.
    Pace beside = NextPace();
    beside.from = {0.36f, 0.1f};
    FingerFlick({0.0f, 0.3f}, beside);
    EXPECT_EQ(tally().throws, throws);
}

// A player points: from the food toward the head of the spot as it is drawn, about as far as the way to it.
// Twenty such flicks per spot, each turned by up to 5 degrees and 15 % too short or too long, land on the
// spot (19 of them at least); the same flicks mirrored land on the mirrored spot.
TEST_P(ThrowAimInWindow, AFlickTowardAHeadAsDrawnLandsOnItsSpot) {
    Play(1);
    SetMovements("4");
    manager().currentLevelInfo.GMDeductionPerThrow = 0;  // the misses end no level
    ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
    const engine::Camera& camera = *engine::Camera::main();
    auto drawn = [&](Vec3 world) {
        return Vec2(game::ThrowMechanism::StagePoint(Vec2(camera.WorldToScreenPoint(world))));
    };
    const Vec2 food = drawn(thrower().CurrentFoodItem->transform().position());
    ASSERT_TRUE(game::ThrowMechanism::InLaunchZone(Vec3(food, 0))) << "the thumb lands on the food";
    std::mt19937 random(35);
    std::uniform_real_distribution<float> turn(-5.0f, 5.0f), stretch(0.85f, 1.15f);
    const int kMirror[7] = {4, 5, 6, 3, 0, 1, 2};
    int throws = 0;
    for (int index = 0; index < 7; ++index) {
        const Vec2 toHead = drawn(character().PossibleHeadPositions[index]->position()) - food;
        for (const bool mirrored : {false, true}) {
            const int expected = mirrored ? kMirror[index] : index;
            int landed = 0;
            for (int attempt = 0; attempt < 20; ++attempt) {
                const float angle = glm::radians(turn(random)), scale = stretch(random);
                Vec2 flick = scale * Vec2(toHead.x * std::cos(angle) - toHead.y * std::sin(angle),
                                          toHead.x * std::sin(angle) + toHead.y * std::cos(angle));
                if (mirrored) flick.x = -flick.x;
                Pace pace = NextPace();
                pace.from = food;
                FingerFlick(flick, pace);
                ASSERT_EQ(tally().throws, ++throws) << "a flick toward spot " << index + 1 << " was dropped";
                if (game::ThrowMechanism::targetIndex == expected) ++landed;
            }
            EXPECT_GE(landed, 19) << "flicks toward spot " << index + 1 << (mirrored ? ", mirrored," : "")
                                  << " landed on spot " << expected + 1 << " " << landed << " times of 20";
            std::printf("window %dx%d spot %d%s: %d of 20\n", engine::Screen::width(),
                        engine::Screen::height(), expected + 1, mirrored ? " (mirrored flick)" : "", landed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ThrowAimInWindow,
                         testing::Values(engine::Vec2(540, 960), engine::Vec2(960, 540),
                                         engine::Vec2(540, 1170)),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

TEST_F(ThrowAim, TheHintArrowShowsUntilTheFirstThrowSinceStartUp) {
    Play(1);
    auto* arrow = thrower().gameObject().transform().Find("ThrowGuides/HintArrow");
    ASSERT_TRUE(arrow);
    harness.Step(30);
    EXPECT_TRUE(arrow->gameObject().activeInHierarchy());
    ThrowAt(3);
    harness.Step();
    EXPECT_FALSE(arrow->gameObject().activeInHierarchy());
    manager().Restart();  // a new round of the level is no new start of the game
    harness.Step(30);
    EXPECT_FALSE(arrow->gameObject().activeInHierarchy());
    EXPECT_TRUE(game::ThrowGuide::playerHasThrown());
}

}  // namespace

namespace {

// Only the first finger down throws: a second one swiping from the launch zone while the first rests on the
// screen throws nothing, and once both are up a swipe throws again.
TEST_F(ThrowAim, OnlyTheFirstTouchThrows) {
    Play(1);
    ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
    harness.TouchDown(Screen({0.2f, 0.6f}), 0);  // resting, away from the launch zone
    harness.Step(2);
    harness.TouchDown(Screen(kLaunch), 1);
    harness.Step(2);
    harness.TouchMove(Screen(kLaunch + kAim[3] * 0.5f), 1);
    harness.Step(2);
    harness.TouchUp(Screen(kLaunch + kAim[3]), 1);
    harness.Step(10);
    EXPECT_EQ(tally().throws, 0) << "the second finger's swipe";
    harness.TouchUp(Screen({0.2f, 0.6f}), 0);
    harness.Step(10);
    EXPECT_EQ(tally().throws, 0) << "the resting finger lifts where it landed";

    ThrowAt(3);
    EXPECT_EQ(tally().throws, 1) << "a lone finger throws";
}

}  // namespace
