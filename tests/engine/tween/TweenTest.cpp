/*
 * Checks easing curves as plain functions of progress, then checks tweens that drive transforms.
 * Tweens are shared by the whole process, so the fixture cancels them before and after each of its
 * tests. A typical test makes an object, starts a tween, advances it with hand-picked calls to
 * Tick, and compares the transform, the handle and the active count after each step. Positions on
 * the way are compared with a tolerance, while the end of a tween is mostly compared exactly,
 * because landing on the target is part of the contract. The last test leaves the ticking to the
 * frame loop and scaled game time.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"
#include "support/Harness.h"

namespace glm {
// Readable failure messages for EXPECT_EQ on vectors and rotations.
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const quat& q, std::ostream* os) {
    *os << "quat(w " << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
}
}  // namespace glm

namespace engine {
namespace {

constexpr Ease kAllEases[] = {Ease::Linear,    Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                              Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                              Ease::OutSine,   Ease::InOutSine, Ease::InBack,     Ease::OutBack,
                              Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
                              Ease::InBounce,  Ease::OutBounce, Ease::InOutBounce};

// Smallest and largest progress of a curve, sampled finely.
std::pair<float, float> Range(Ease ease) {
    // Starting both at 0 loses nothing, since the curves tested here begin at 0; a curve that
    // stays within 0 to 1 therefore reports a low of exactly 0.
    float lo = 0.0f, hi = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float v = Evaluate(ease, static_cast<float>(i) / 1000.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {lo, hi};
}

TEST(TweenEase, EndsAreExactAndInputIsClamped) {
    for (Ease ease : kAllEases) {
        // The enum's number is printed with a failure, which tells which curve in the loop broke.
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Input outside 0 to 1 gives the nearest end. Without the clamp a frame that runs past the
        // duration would follow the curve's formula beyond its end.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 3.0f), 1.0f);
    }
}

TEST(TweenEase, CurvesHaveTheirShape) {
    const float pi = 3.14159265f;
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Values worked out by hand from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125,
    // and OutCubic at 0.5 is 1 - 0.5 * 0.5 * 0.5 = 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(pi / 4)},
        {Ease::OutSine, 0.5f, std::sin(pi / 4)},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first bounce touches the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    // Every in-out curve is half way at half time.
    for (Ease ease : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutBack, Ease::InOutElastic,
                      Ease::InOutBounce}) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(TweenEase, OnlyBackAndElasticLeaveTheRange) {
    struct Case {
        Ease ease;
        bool below;  // dips under 0 somewhere
        bool above;  // overshoots 1 somewhere
    };
    const Case cases[] = {
        {Ease::InBack, true, false},       {Ease::OutBack, false, true},     {Ease::InOutBack, true, true},
        {Ease::InElastic, true, false},    {Ease::OutElastic, false, true},  {Ease::InOutElastic, true, true},
        {Ease::Linear, false, false},      {Ease::InOutCubic, false, false}, {Ease::OutBounce, false, false},
        {Ease::InOutBounce, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        const auto [lo, hi] = Range(c.ease);
        // Comparing two booleans tests both directions: a curve must leave the range where the
        // table says so and stay inside where it does not. The margin of 1e-4 keeps rounding near
        // 0 and 1 from counting as an excursion.
        EXPECT_EQ(lo < -1e-4f, c.below) << "min " << lo;
        EXPECT_EQ(hi > 1.0f + 1e-4f, c.above) << "max " << hi;
    }
}

TEST(TweenEase, LinearIsMonotone) {
    float previous = Evaluate(Ease::Linear, 0.0f);
    for (int i = 1; i <= 100; ++i) {
        const float v = Evaluate(Ease::Linear, static_cast<float>(i) / 100.0f);
        // Strictly greater, so a flat stretch fails as well as a step back.
        EXPECT_GT(v, previous);
        previous = v;
    }
}

// Angle in degrees between two orientations.
float AngleBetween(const Quat& a, const Quat& b) {
    // The absolute value is needed because q and -q are the same orientation. The cap at 1 guards
    // acos, which gives NaN when rounding pushes the dot product slightly above 1. For a quarter
    // turn the dot is about 0.707, acos gives 45 degrees, and doubling it gives 90.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class TweenTest : public ::testing::Test {
  protected:
    // Tests outside this fixture also start tweens; one left running would add to activeCount
    // here.
    void SetUp() override { Tween::CancelAll(); }
    void TearDown() override {
        Tween::CancelAll();
        // A test may have destroyed its object already, as the "doomed" one does; its reference
        // then tests false and is skipped.
        for (const auto& go : made_)
            if (go) Object::DestroyImmediate(go);
    }

    // Creates an object that TearDown will destroy, so tests don't clean up themselves. The
    // position is relative to the parent, or to the world when there is none. The returned
    // reference is good only while the object lives.
    Transform& Make(const char* name, Vec3 localPosition = Vec3{0.0f}, Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent);
        made_.emplace_back(go);
        go.transform().SetLocalPosition(localPosition);
        return go.transform();
    }

    static void TickTimes(int frames, float dt) {
        for (int i = 0; i < frames; ++i) Tween::Tick(dt);
    }

    std::vector<Ref<GameObject>> made_;
};

TEST_F(TweenTest, MovesAndScalesAlongTheWayAndLandExactly) {
    // Ends that a lerp of floats would not hit exactly.
    const Vec3 from{0.3f, -1.7f, 0.1f};
    const Vec3 to{0.7f, 2.9f, -0.3f};
    // Plain function pointers let one loop cover the three kinds of tween; the lambdas capture
    // nothing, so they convert to these types.
    struct Case {
        const char* name;
        TweenHandle (*start)(Transform&, Vec3, float);
        void (*set)(Transform&, Vec3);
        Vec3 (*get)(const Transform&);
    };
    const Case cases[] = {
        {"Move", &Tween::Move, [](Transform& t, Vec3 v) { t.SetPosition(v); },
         [](const Transform& t) { return t.position(); }},
        {"MoveLocal", &Tween::MoveLocal, [](Transform& t, Vec3 v) { t.SetLocalPosition(v); },
         [](const Transform& t) { return t.localPosition(); }},
        {"Scale", &Tween::Scale, [](Transform& t, Vec3 v) { t.SetLocalScale(v); },
         [](const Transform& t) { return t.localScale(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Make(c.name);
        c.set(t, from);
        const TweenHandle h = c.start(t, to, 1.0f);
        EXPECT_TRUE(h.IsActive());
        for (int frame = 1; frame <= 9; ++frame) {
            Tween::Tick(0.1f);
            // The expected point is computed directly from the frame number, not summed up: after
            // frame 3, x should be 0.3 + 0.4 * 0.3 = 0.42.
            ExpectNear(c.get(t), from + (to - from) * (0.1f * static_cast<float>(frame)));
        }
        Tween::Tick(0.1f);
        // Exact on purpose. The end has to be the target itself, since start plus difference can
        // miss it by the last bit.
        EXPECT_EQ(c.get(t), to);
        EXPECT_FALSE(h.IsActive());
        // One more tick shows that a finished tween no longer writes to its transform.
        Tween::Tick(0.1f);
        EXPECT_EQ(c.get(t), to);
    }
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, MoveWorksInWorldSpaceAndMoveLocalInTheParents) {
    // With the parent at x = 100, a world target of 110 and a local target of 10 are the same
    // place, so both children pass 105 at half time.
    Transform& parent = Make("parent", {100.0f, 0.0f, 0.0f});
    Transform& a = Make("a", {0.0f, 0.0f, 0.0f}, &parent);
    Transform& b = Make("b", {0.0f, 0.0f, 0.0f}, &parent);
    Tween::Move(a, {110.0f, 0.0f, 0.0f}, 1.0f);
    Tween::MoveLocal(b, {10.0f, 0.0f, 0.0f}, 1.0f);
    Tween::Tick(0.5f);
    ExpectNear(a.position(), {105.0f, 0.0f, 0.0f});
    ExpectNear(b.position(), {105.0f, 0.0f, 0.0f});
    Tween::Tick(0.5f);
    // Compared with a tolerance because the world target passes through the parent's transform on
    // its way to a local position; b was given a local target and lands on it exactly.
    ExpectNear(a.localPosition(), {10.0f, 0.0f, 0.0f});
    EXPECT_EQ(b.localPosition(), Vec3(10.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, EaseShapesTheProgress) {
    struct Case {
        Ease ease;
        float expectedAtHalf;
    };
    for (const Case c : {Case{Ease::Linear, 5.0f}, Case{Ease::InQuad, 2.5f}, Case{Ease::OutQuad, 7.5f},
                         Case{Ease::InCubic, 1.25f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        Transform& t = Make("eased");
        Tween::MoveLocal(t, {10.0f, 0.0f, 0.0f}, 2.0f).SetEase(c.ease);
        // Half of the two seconds, so x is 10 times the curve at 0.5; for InCubic that is 10 *
        // 0.125 = 1.25.
        Tween::Tick(1.0f);
        EXPECT_NEAR(t.localPosition().x, c.expectedAtHalf, 1e-4f);
    }
}

TEST_F(TweenTest, OvershootingEaseStillEndsOnTheTarget) {
    Transform& t = Make("springy");
    Tween::Scale(t, Vec3{2.0f}, 1.0f).SetEase(Ease::OutBack);
    // Keeps the largest scale seen on any tick, because the overshoot is over by the time the
    // tween ends.
    float biggest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Tween::Tick(0.05f);
        biggest = std::max(biggest, t.localScale().x);
    }
    EXPECT_GT(biggest, 2.0f);
    EXPECT_EQ(t.localScale(), Vec3{2.0f});
}

TEST_F(TweenTest, EndsOnTheFrameItsDurationIsReached) {
    // Frame times of 1/60 s add up to just under a second after 60 frames.
    for (int fps : {30, 50, 60, 144}) {
        SCOPED_TRACE(fps);
        Transform& t = Make("timed");
        const TweenHandle h = Tween::MoveLocal(t, {1.0f, 0.0f, 0.0f}, 1.0f);
        // One frame short of a second the tween must still run, and the next frame must end it
        // even if the sum falls a hair below 1. Any allowance for rounding has to stay well under
        // a frame, which is about 0.007 s at 144 fps.
        TickTimes(fps - 1, 1.0f / static_cast<float>(fps));
        EXPECT_TRUE(h.IsActive());
        Tween::Tick(1.0f / static_cast<float>(fps));
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(t.localPosition().x, 1.0f);
    }
}

TEST_F(TweenTest, RotateTurnsTheShortWayAndLandsOnTheOrientation) {
    // Yaw at half time lies on the shorter arc: from 270 to 30 is 120 degrees up through 360, so
    // the middle is 330, not the 150 that averaging the numbers would give.
    struct Case {
        float fromYaw;
        float toYaw;
        float yawAtHalf;
    };
    // 350 is 10 degrees the other way round from 0.
    for (const Case c : {Case{0.0f, 90.0f, 45.0f}, Case{0.0f, 350.0f, 355.0f}, Case{270.0f, 30.0f, 330.0f}}) {
        SCOPED_TRACE(c.toYaw);
        Transform& t = Make("turner");
        t.SetLocalEulerAngles({0.0f, c.fromYaw, 0.0f});
        Tween::RotateLocal(t, {0.0f, c.toYaw, 0.0f}, 1.0f);
        Tween::Tick(0.5f);
        // Measured as an angle, since the same orientation can be written as two quaternions of
        // opposite sign.
        EXPECT_LT(AngleBetween(t.localRotation(), EulerToQuat({0.0f, c.yawAtHalf, 0.0f})), 0.01f);
        Tween::Tick(0.5f);
        Transform& direct = Make("direct");  // exactly as if the end were set by hand
        direct.SetLocalEulerAngles({0.0f, c.toYaw, 0.0f});
        // Equality goes component by component, so even the sign has to match what setting the
        // angles directly produces.
        EXPECT_EQ(t.localRotation(), direct.localRotation());
    }
}

TEST_F(TweenTest, RotateTargetsTheWorldOrientation) {
    Transform& parent = Make("parent");
    parent.SetEulerAngles({0.0f, 90.0f, 0.0f});
    Transform& child = Make("child", Vec3{0.0f}, &parent);
    // The child starts at a world yaw of 90, inherited from its parent. Turning to 180 passes 135
    // at half time and leaves a local yaw of 90.
    Tween::Rotate(child, {0.0f, 180.0f, 0.0f}, 1.0f);
    Tween::Tick(0.5f);
    EXPECT_LT(AngleBetween(child.rotation(), EulerToQuat({0.0f, 135.0f, 0.0f})), 0.01f);
    Tween::Tick(0.5f);
    EXPECT_LT(AngleBetween(child.rotation(), EulerToQuat({0.0f, 180.0f, 0.0f})), 0.01f);
    EXPECT_LT(AngleBetween(child.localRotation(), EulerToQuat({0.0f, 90.0f, 0.0f})), 0.01f);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartWhenItStarts) {
    Transform& t = Make("late");
    Tween::MoveLocal(t, {10.0f, 0.0f, 0.0f}, 1.0f).SetDelay(0.5f);
    Tween::Tick(0.25f);
    EXPECT_EQ(t.localPosition(), Vec3{0.0f});
    t.SetLocalPosition({2.0f, 0.0f, 0.0f});  // moved by someone else while the tween waits
    Tween::Tick(0.5f);                       // 0.25 s of waiting left, then 0.25 s of motion
    // From the start read after the delay, x is 2 + (10 - 2) * 0.25 = 4. A start read when the
    // tween was made would give 2.5.
    EXPECT_NEAR(t.localPosition().x, 4.0f, 1e-4f);
    Tween::Tick(0.75f);
    EXPECT_EQ(t.localPosition().x, 10.0f);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, ZeroOrNegativeDurationEndsAtTheFirstTick) {
    for (float seconds : {0.0f, -1.0f}) {
        SCOPED_TRACE(seconds);
        Transform& t = Make("instant");
        int completed = 0;
        Tween::MoveLocal(t, {3.0f, 4.0f, 5.0f}, seconds).OnComplete([&] { ++completed; });
        EXPECT_EQ(t.localPosition(), Vec3{0.0f});  // nothing happens before the tick
        Tween::Tick(0.0f);                         // even a paused frame ends it
        EXPECT_EQ(t.localPosition(), Vec3(3.0f, 4.0f, 5.0f));
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, OnCompleteRunsOnceAtTheEndOnly) {
    Transform& t = Make("done");
    int completed = 0;
    // Starts at a value the tween does not pass through, so a callback that never ran can't look
    // like a correct one.
    Vec3 seenAtCompletion{-1.0f};
    Tween::MoveLocal(t, {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] {
        ++completed;
        seenAtCompletion = t.localPosition();
    });
    Tween::Tick(0.25f);
    EXPECT_EQ(completed, 0);
    // The first of these ticks ends the tween; the other four would reveal a callback that runs
    // again.
    TickTimes(5, 0.25f);
    EXPECT_EQ(completed, 1);
    // The final position is written before the callback runs, so code in a callback can rely on
    // it.
    EXPECT_EQ(seenAtCompletion, Vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, CancelStopsWhereItIsWithoutTheCallback) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    int completed = 0;
    TweenHandle cancelled = Tween::MoveLocal(a, {4.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completed; });
    const TweenHandle other = Tween::MoveLocal(b, {4.0f, 0.0f, 0.0f}, 1.0f);
    Tween::Tick(0.5f);
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.IsActive());
    EXPECT_EQ(Tween::activeCount(), 1);
    Tween::Tick(0.5f);
    // Stays at 4 * 0.5 = 2, neither put back to the start nor sent on to the end.
    EXPECT_EQ(a.localPosition().x, 2.0f);
    EXPECT_EQ(b.localPosition().x, 4.0f);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, CancelByTransformAndCancelAll) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Tween::MoveLocal(a, {1.0f, 0.0f, 0.0f}, 1.0f);
    // Still waiting out its delay when the cancel comes. It counts as active, and cancelling by
    // transform must remove it too, which takes the count from 3 to 1.
    Tween::Scale(a, Vec3{2.0f}, 1.0f).SetDelay(5.0f);
    const TweenHandle onB = Tween::MoveLocal(b, {1.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Tween::activeCount(), 3);
    Tween::Cancel(a);
    EXPECT_EQ(Tween::activeCount(), 1);
    EXPECT_TRUE(onB.IsActive());
    Tween::Tick(0.5f);
    EXPECT_EQ(a.localPosition().x, 0.0f);
    EXPECT_EQ(b.localPosition().x, 0.5f);
    Tween::CancelAll();
    EXPECT_EQ(Tween::activeCount(), 0);
    Tween::Tick(0.5f);
    EXPECT_EQ(b.localPosition().x, 0.5f);
}

TEST_F(TweenTest, TweenOfADestroyedTransformEndsSilently) {
    Transform& t = Make("doomed");
    Transform& kept = Make("kept");
    int completed = 0;
    const TweenHandle h = Tween::MoveLocal(t, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completed; });
    Tween::MoveLocal(kept, {1.0f, 0.0f, 0.0f}, 1.0f);
    Tween::Tick(0.5f);
    // From here on t refers to a destroyed object and must not be used. The handle and the count
    // have to show the loss at once, before another tick.
    Object::DestroyImmediate(&t.gameObject());
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tween::activeCount(), 1);
    TickTimes(2, 0.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(kept.localPosition().x, 1.0f);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, HandlesOfEndedTweensAreHarmless) {
    Transform& t = Make("reuse");
    TweenHandle empty;
    // A handle that belongs to no tween accepts the whole chain and ignores it.
    empty.SetEase(Ease::InQuad).SetDelay(1.0f).OnComplete([] { FAIL(); }).Cancel();
    EXPECT_FALSE(empty.IsActive());

    TweenHandle old = Tween::MoveLocal(t, {1.0f, 0.0f, 0.0f}, 0.0f);
    Tween::Tick(0.0f);
    // The next tween may reuse the finished one's storage; the old handle must not reach it.
    const TweenHandle fresh = Tween::MoveLocal(t, {5.0f, 0.0f, 0.0f}, 1.0f);
    // If any of these calls reached the new tween, it would be held back ten seconds, fail in the
    // callback or be cancelled, and the single tick below would not bring it to 5.
    old.SetDelay(10.0f).OnComplete([] { FAIL(); }).Cancel();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    Tween::Tick(1.0f);
    EXPECT_EQ(t.localPosition().x, 5.0f);
}

TEST_F(TweenTest, CallbackCanChainATweenThatStartsNextTick) {
    Transform& t = Make("pingpong");
    TweenHandle back;
    // Adds a tween while Tick is still walking through the existing ones, so the walk has to cope
    // with the list growing.
    Tween::MoveLocal(t, {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] {
        back = Tween::MoveLocal(t, {0.0f, 0.0f, 0.0f}, 0.5f);
    });
    Tween::Tick(0.5f);
    EXPECT_EQ(t.localPosition().x, 1.0f);  // the new tween has not moved yet
    EXPECT_TRUE(back.IsActive());
    Tween::Tick(0.25f);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-5f);
    Tween::Tick(0.25f);
    EXPECT_EQ(t.localPosition().x, 0.0f);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, CallbackCanCancelDuringTheTick) {
    struct Case {
        const char* name;
        bool cancelAll;  // else cancels the later tween only
    };
    for (const Case c : {Case{"CancelAll", true}, Case{"Cancel one", false}}) {
        SCOPED_TRACE(c.name);
        Transform& t = Make("busy");
        Transform& other = Make("other");
        // Declared ahead of the callback, which captures it by reference; it is filled in below,
        // before the tick that runs the callback.
        TweenHandle later;
        TweenHandle madeInCallback;
        // Zero duration makes it finish on the first tick, and being started before the other
        // tween puts it first in the walk.
        Tween::Scale(t, Vec3{2.0f}, 0.0f).OnComplete([&] {
            madeInCallback = Tween::MoveLocal(t, {9.0f, 0.0f, 0.0f}, 1.0f);
            if (c.cancelAll)
                Tween::CancelAll();
            else
                later.Cancel();
        });
        later = Tween::MoveLocal(other, {1.0f, 0.0f, 0.0f}, 1.0f);
        Tween::Tick(0.5f);
        EXPECT_EQ(other.localPosition().x, 0.0f);  // cancelled before its turn in the walk
        // CancelAll also takes the tween made a moment earlier in the same callback; cancelling
        // the later one leaves it running.
        EXPECT_EQ(madeInCallback.IsActive(), !c.cancelAll);
        Tween::Tick(1.0f);
        EXPECT_EQ(t.localPosition().x, c.cancelAll ? 0.0f : 9.0f);
        EXPECT_EQ(Tween::activeCount(), 0);
    }
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTickGoesOn) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    int nested = 0;
    Tween::MoveLocal(a, {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([] { throw std::runtime_error("boom"); });
    Tween::MoveLocal(b, {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] {
        ++nested;
        // Ten seconds would finish c's tween if the nested call were let through; c standing at
        // 0.5 below shows that it was not.
        Tween::Tick(10.0f);  // re-entry is refused rather than corrupting the walk
    });
    Transform& c = Make("c");
    Tween::MoveLocal(c, {1.0f, 0.0f, 0.0f}, 1.0f);
    Log::StartCapture();
    Tween::Tick(0.5f);
    Log::StopCapture();
    EXPECT_TRUE(Log::Captured("boom"));
    EXPECT_EQ(a.localPosition().x, 1.0f);
    EXPECT_EQ(b.localPosition().x, 1.0f);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(c.localPosition().x, 0.5f);
    EXPECT_EQ(Tween::activeCount(), 1);
}

TEST(TweenSystem, FollowsScaledGameTimeThroughTheFrameLoop) {
    testing_support::Harness harness;
    Transform& t = GameObject::Create("runner").transform();
    const TweenHandle h = Tween::MoveLocal(t, {1.0f, 0.0f, 0.0f}, 1.0f);
    Time::SetTimeScale(0.5f);
    // Sixty frames make one second of real time, so at half speed the tween sees 0.5 s. The zero
    // scale that follows must hold it there.
    harness.Step(60);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
    Time::SetTimeScale(0.0f);
    harness.Step(10);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
    Time::SetTimeScale(1.0f);
    // Half a second is left, which is 30 frames at full speed: after 29 it still runs, and the
    // next one ends it.
    harness.Step(29);
    EXPECT_TRUE(h.IsActive());
    harness.Step(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(t.localPosition().x, 1.0f);
}

}  // namespace
}  // namespace engine
