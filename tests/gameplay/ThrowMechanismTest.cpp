/*
 * Checks the path from a swipe to a thrown item and on to the next one in hand. A swipe's
 * direction sets the static `targetIndex` and, when it rises enough, `isSwipeDetected`; a throw
 * then raises `DelayThrow`, which holds off further swipes until the waiting item has moved up.
 * Each test calls `Play` first, then drives frames through `harness` and reads the results from
 * `tally()`, the thrower's fields and the items themselves. A test that throws again has to let
 * `DelayThrow` fall first, or the swipe is lost.
 */
#include <gtest/gtest.h>

#include <set>

#include "audio/SoundManager.h"
#include "engine/time/FrameLoop.h"
#include "support/PlayFixture.h"
#include "ui/GamePlayUIPanel.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::PlayFixture;

// The fixture shares its name with the component, so the tests write `game::ThrowMechanism` in
// full for the static members.
class ThrowMechanism : public PlayFixture {};

TEST_F(ThrowMechanism, ClassifiesSwipesIntoTheSevenTargetsWithTheBoundariesInTheMiddleBands) {
    Play(1);
    // The play field's thresholds, mirrored: sideways beyond `side` picks a side, `m` cuts its rises.
    const float side = thrower().maxX, m = thrower().magnitudeMargin;
    // The table uses `-side` as the left limit, which holds only while the two limits are
    // symmetric.
    ASSERT_EQ(thrower().minX, -side);
    struct Case {
        float dx, dy;
        int index;
        bool throws;
    } cases[] = {
        {-2 * side, 0.5f * m, 0, true},
        {-2 * side, m, 1, true},
        {-2 * side, 2 * m, 1, true},
        {-2 * side, 2 * m + 0.01f, 2, true},
        {-side, 0.5f * m, 3, true},
        {side, 5 * m, 3, true},
        {0.0f, 0.02f, 3, true},
        {side + 0.01f, m - 0.01f, 4, true},
        {2 * side, m, 5, true},
        {2 * side, 2 * m, 5, true},
        {2 * side, 2 * m + 0.01f, 6, true},
        // Too little rise, sideways or downward: the target changes but nothing is thrown.
        {-2 * side, 0.019f, 0, false},
        {2 * side, 0.0f, 4, false},
        {0.0f, -0.4f, 3, false},
        {-2 * side, -0.1f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        // Both results are cleared for each row, because neighbouring rows often expect the same
        // values: a leftover 1 from the row before would otherwise pass for a fresh answer.
        thrower().isSwipeDetected = false;
        game::ThrowMechanism::targetIndex = -1;
        thrower().SetDirection({c.dx, c.dy, 0});
        EXPECT_EQ(game::ThrowMechanism::targetIndex, c.index);
        EXPECT_EQ(thrower().isSwipeDetected, c.throws);
    }
    thrower().isSwipeDetected = false;
}

TEST_F(ThrowMechanism, OnlyUpwardSwipesFromTheLaunchZoneThrow) {
    Play(1);
    harness.Step(5);
    // Outside the zone: right of it, above it, left of it.
    Swipe({0.61f, 0.1f}, {0.5f, 0.8f});
    Swipe({0.5f, 0.21f}, {0.5f, 0.8f});
    Swipe({0.39f, 0.05f}, {0.4f, 0.8f});
    // From the zone, but barely rising: aims left, throws nothing.
    Flick({-0.3f, 0.01f});
    EXPECT_EQ(game::ThrowMechanism::targetIndex, 0);
    Flick({0.0f, -0.05f});
    // Gives a wrongly accepted swipe a few frames to show up as a throw before the count is read.
    harness.Step(3);
    EXPECT_EQ(tally().throws, 0);
    EXPECT_FALSE(thrower().DelayThrow);

    // The same helper with a real rise does throw, so the zero above comes from the rules and not
    // from input that never arrived.
    Flick({0.3f, 0.75f});
    EXPECT_EQ(game::ThrowMechanism::targetIndex, 6);
    EXPECT_EQ(tally().throws, 1);
    EXPECT_TRUE(thrower().DelayThrow);
}

TEST_F(ThrowMechanism, ASwipeLiftedInAFrameWithoutAPhysicsStepStillThrows) {
    Play(1);
    auto screen = [](engine::Vec2 viewport) {
        return engine::Vec2(engine::Camera::main()->ViewportToScreenPoint(Vec3(viewport, 0)));
    };
    for (int throwNumber = 1; throwNumber <= 3; ++throwNumber) {
        // Each round needs the lock of the previous throw to be over; the 600 frames only bound
        // the wait.
        ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
        // Land and lift just before frames that take no physics step.
        while (engine::FrameLoop::FixedStepDue(engine::Runtime::kHeadlessFrame)) harness.Step();
        // The touch begins in a frame without a physics step, and the loop below finds another
        // such frame for the lift.
        harness.TouchDown(screen(kLaunch));
        harness.Step();
        while (engine::FrameLoop::FixedStepDue(engine::Runtime::kHeadlessFrame)) harness.Step();
        harness.TouchUp(screen(kLaunch + kAim[3]));
        harness.Step(2);
        EXPECT_EQ(tally().throws, throwNumber);
    }
}

TEST_F(ThrowMechanism, SwipesDuringTheLockAfterAThrowAreDroppedNotQueued) {
    Play(1);
    // The lock grows with the level's `TransitionSpeed`: a value of 0.4 would give 0.1 + 0.45 =
    // 0.55 s.
    const double lock = 0.1 + 1.125 * manager().currentLevelInfo.TransitionSpeed;
    ThrowAt(3);
    const double thrownAt = engine::Time::time();
    ASSERT_EQ(tally().throws, 1);
    harness.Step(6);
    Flick(kAim[0]);  // within the lock
    ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
    // Each of the sequence's four waits ends on a frame.
    EXPECT_GE(engine::Time::time() - thrownAt, lock - 1e-6);
    // Each of the four waits can overrun by up to a frame, and half a frame is added as slack: 4.5
    // / 60 = 0.075 s.
    EXPECT_LE(engine::Time::time() - thrownAt, lock + 4.5 / 60);
    harness.Step(30);
    EXPECT_EQ(tally().throws, 1) << "the swipe in the lock is not remembered";
    // Still the first throw's target: the dropped swipe, aimed at 0, did not even change the aim.
    EXPECT_EQ(game::ThrowMechanism::targetIndex, 3);
    Flick(kAim[5]);
    EXPECT_EQ(tally().throws, 2);
}

TEST_F(ThrowMechanism, TheNextItemMovesUpAndANewOneWaitsBehindIt) {
    Play(1);
    // Plain pointers are kept so that the items can be recognised after the thrower's own
    // references have moved on.
    auto* first = thrower().CurrentFoodItem.Get();
    auto* second = thrower().NextFoodItem.Get();
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(second->transform().localScale().x, 0.65f);
    EXPECT_EQ(second->GetComponent<game::ThrowableItem>()->itemText->text(), "Next Item");
    EXPECT_FALSE(first->GetComponent<game::ThrowableItem>()->rigidbody->useGravity());
    ThrowAt(3);
    EXPECT_TRUE(first->GetComponent<game::ThrowableItem>()->rigidbody->useGravity());
    EXPECT_FALSE(first->GetComponent<game::ThrowableItem>()->itemText->gameObject().activeSelf());
    ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
    EXPECT_EQ(thrower().CurrentFoodItem.Get(), second);
    EXPECT_EQ(second->GetComponent<game::ThrowableItem>()->itemText->text(), "Throw It!");
    EXPECT_NEAR(glm::length(second->transform().position() - thrower().CurrentFoodItemTransform->position()),
                0.0f, 1e-3f);
    // It grows to its full size as it says "Throw It!", when a swipe is taken again.
    EXPECT_LT(second->transform().localScale().x, 0.9f);
    // The extra 0.05 s carries the clock past the end of the growth, so the final size is read and
    // not one just short of it.
    harness.AdvanceGameSeconds(game::ThrowMechanism::kReadyPopSeconds + 0.05);
    EXPECT_NEAR(second->transform().localScale().x, 1.0f, 1e-3f);
    ASSERT_TRUE(thrower().NextFoodItem);
    EXPECT_NE(thrower().NextFoodItem.Get(), second);
}

TEST_F(ThrowMechanism, OnlyTheLevelsFoodKindsAreThrownEachKeptOnce) {
    Play(1);
    manager().currentLevelInfo.FoodItems = "Donut,Donut, Apple,Pizza,pizza,Nothing";
    thrower().SetFoodItemsPerLevel();
    std::vector<std::string> keys;
    // The expected keys put Pizza before Donut although the string names Donut first, so the
    // result does not follow the string's order. The repeated Donut yields one entry.
    for (const auto& prefab : thrower().ThrowablePrefabsFiltered) keys.push_back(prefab.foodItemKey);
    // " Apple" is not "Apple" and "pizza" is not "Pizza": the list is taken as written.
    EXPECT_EQ(keys, (std::vector<std::string>{"Pizza", "Donut"}));
}

TEST_F(ThrowMechanism, AThrowDuringAStreakBurnsAndSoundsLikeOne) {
    Play(1);
    auto& sounds = *game::SoundManager::instance;
    auto plain = ThrowItemAt(3);
    ASSERT_TRUE(plain);
    harness.Step(2);
    EXPECT_EQ(sounds.throwFoodSource->clip(), sounds.throwClip);
    EXPECT_FALSE(plain->GetComponent<game::ThrowableItem>()->FireEffect->activeSelf());

    // The streak is written straight into the session, so no food has to be eaten to earn it.
    manager().session.StreakCounter = 1;
    game::GamePlayUIPanel::instance->isStreakEnabled = true;  // as the HUD shows a streak
    auto burning = ThrowItemAt(3);
    ASSERT_TRUE(burning);
    harness.Step(2);
    EXPECT_EQ(sounds.throwFoodSource->clip(), sounds.StreakThrowClip);
    auto* item = burning->GetComponent<game::ThrowableItem>();
    EXPECT_TRUE(item->FireEffect->activeSelf());

    // The fire goes out with the streak, while the item still flies.
    manager().session.EndStreak();
    harness.Step();
    // `item` is a plain pointer into this object, so the object must still exist before the fire
    // is read through it.
    ASSERT_TRUE(burning);
    EXPECT_FALSE(item->FireEffect->activeSelf());
}

TEST_F(ThrowMechanism, ReactivationDestroysEveryItemItMadeAndStartsAFreshPair) {
    Play(1);
    // These references turn false once their object is destroyed, which is what the loop at the
    // end relies on.
    std::vector<engine::Ref<engine::GameObject>> made{thrower().CurrentFoodItem, thrower().NextFoodItem};
    for (int index : {0, 6, 3}) {
        ThrowAt(index);
        made.push_back(thrower().NextFoodItem);
    }
    harness.Step(10);
    auto& object = thrower().gameObject();
    object.SetActive(false);
    object.SetActive(true);
    harness.Step();
    for (const auto& item : made) EXPECT_FALSE(item);
    // The list is empty while a new pair is held, so items still in hand are not counted in it.
    EXPECT_TRUE(thrower().FoodItemsList.empty());
    EXPECT_TRUE(thrower().CurrentFoodItem);
    EXPECT_TRUE(thrower().NextFoodItem);
    EXPECT_FALSE(thrower().DelayThrow);
    EXPECT_EQ(game::ThrowMechanism::targetIndex, 3);
}

}  // namespace
