/*
 * Tests coroutines run by the engine's scheduler: when each kind of wait resumes, what ends a
 * routine and how errors travel. Most tests start a routine on a Waiter, step frames and compare
 * its log. A routine runs inside StartCoroutine up to its first wait, and later parts run while
 * the harness steps. Its life is tied to its game object, so deactivating or destroying the object
 * ends it, and the scheduler's running count shows that nothing is left over.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "support/EngineSceneTest.h"

namespace {

using namespace engine;
using testing_support::Harness;
using testing_support::Journal;
using testing_support::Probe;
using Lines = std::vector<std::string>;

// Counts destructor calls. As a local in a routine, it shows when the coroutine frame is really
// freed.
struct Guard {
    // Shared by all routines, so a test that reads it has to reset it first.
    static inline int destroyed = 0;
    ~Guard() { ++destroyed; }
};

class Waiter : public Component {
  public:
    std::vector<std::string> log;
    bool flag = false;
    // The handle AwaitStarted waits on; it must be assigned before that routine starts, since the
    // wait is reached at once.
    Coroutine started;

    Routine Seconds(float s) {
        Guard g;
        log.push_back("begin");
        co_await WaitForSeconds{s};
        // Logs tenths of a second as a whole number: 0.5 s gives "after 5".
        log.push_back("after " + std::to_string(static_cast<int>(s * 10)));
    }
    Routine Frames() {
        log.push_back(fmt::format("f{}", Time::frameCount()));
        co_await NextFrame{};
        log.push_back(fmt::format("f{}", Time::frameCount()));
        co_await WaitForEndOfFrame{};
        log.push_back(fmt::format("end{}", Time::frameCount()));
        // The lambda holds this, which stays valid because the routine ends with the object that
        // owns the component.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back(fmt::format("flag{}", Time::frameCount()));
    }
    Routine Child() {
        co_await WaitForSeconds{0.5f};
        log.push_back("child done");
    }
    Routine Quick() {
        log.push_back("quick");
        co_return;
    }
    Routine Parent() {
        co_await Quick();  // ends at once: the parent goes on in the same step
        log.push_back("after quick");
        co_await Child();
        log.push_back("parent done");
    }
    Routine Failing() {
        // Waits first so that the throw happens when the scheduler resumes the routine, not inside
        // StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("bad step");
    }
    Routine Catching() {
        try {
            co_await Failing();
        } catch (const std::runtime_error& e) {
            log.push_back(std::string("caught ") + e.what());
        }
    }
    Routine AwaitStarted() {
        co_await started;
        log.push_back("other ended");
    }
    enum class Kind { Seconds, NextFrame, Until, RealSeconds };
    // Never ends by itself; it must be stopped or lose its object. Both timed waits are 0.01 s,
    // shorter than a 1/60 s frame, so each kind comes due once in each frame. The tag is taken by
    // value because the routine outlives the call that made it.
    Routine Repeating(std::string tag, Kind kind) {
        for (;;) {
            switch (kind) {
                case Kind::Seconds:
                    co_await WaitForSeconds{0.01f};
                    break;
                case Kind::NextFrame:
                    co_await NextFrame{};
                    break;
                case Kind::Until:
                    co_await WaitUntil{[] { return true; }};
                    break;
                case Kind::RealSeconds:
                    co_await WaitForSecondsRealtime{0.01f};
                    break;
            }
            log.push_back(tag);
        }
    }
};

class Routines : public testing_support::EngineSceneTest {
  protected:
    Waiter& MakeWaiter() {
        GameObject& go = GameObject::Create("Waiter");
        return go.AddComponent<Waiter>();
    }
};

TEST_F(Routines, WaitForSecondsFollowsGameTimeAndStandsStillAtScaleZero) {
    Waiter& w = MakeWaiter();
    w.StartCoroutine(w.Seconds(0.5f));
    EXPECT_EQ(w.log, Lines{"begin"}) << "runs at once up to its first wait";
    // 20 frames are a third of a second, short of the 0.5 s wait. The 600 frames at scale 0 add
    // nothing, and the last 10 bring the total to 0.5 s.
    harness.Step(20);
    EXPECT_EQ(w.log.size(), 1u);
    Time::SetTimeScale(0.0f);
    harness.Step(600);
    EXPECT_EQ(w.log.size(), 1u) << "paused game time holds the wait";
    Time::SetTimeScale(1.0f);
    harness.Step(10);
    EXPECT_EQ(w.log, (Lines{"begin", "after 5"}));
    EXPECT_EQ(RoutineScheduler::Get().runningCount(), 0u);
}

TEST_F(Routines, RoutineEndsWhenItsObjectIsDeactivatedOrDestroyed) {
    Guard::destroyed = 0;
    Waiter& a = MakeWaiter();
    a.StartCoroutine(a.Seconds(0.1f));
    // The routine is still in its wait here, so the Guard can only be destroyed by freeing the
    // suspended frame.
    a.gameObject().SetActive(false);
    EXPECT_EQ(Guard::destroyed, 1) << "its frame, with its locals, is gone at once";
    a.gameObject().SetActive(true);
    harness.Step(30);
    EXPECT_EQ(a.log, Lines{"begin"}) << "reactivation does not bring it back";

    Waiter& b = MakeWaiter();
    b.StartCoroutine(b.Seconds(0.1f));
    // The reference b is dead after this line; the checks below use only the shared counters.
    Object::DestroyImmediate(&b.gameObject());
    EXPECT_EQ(Guard::destroyed, 2);
    harness.Step(30);
    EXPECT_EQ(RoutineScheduler::Get().runningCount(), 0u);

    // Disabling the component alone keeps its routines going.
    Waiter& c = MakeWaiter();
    c.StartCoroutine(c.Seconds(0.1f));
    c.SetEnabled(false);
    harness.Step(10);
    EXPECT_EQ(c.log, (Lines{"begin", "after 1"}));
}

// Runs replay exactly only if routines due in the same frame resume in the order they were started, whatever
// each waits for, also after others have ended and their places were given up.
TEST_F(Routines, RoutinesDueTogetherResumeInTheOrderTheyStarted) {
    using Kind = Waiter::Kind;
    Waiter& w = MakeWaiter();
    harness.Step();
    const std::pair<const char*, Kind> started[] = {{"a", Kind::Seconds},   {"b", Kind::NextFrame},
                                                    {"c", Kind::Until},     {"d", Kind::RealSeconds},
                                                    {"e", Kind::NextFrame}, {"f", Kind::Seconds}};
    std::vector<Coroutine> routines;
    // Each routine runs to its first wait and logs nothing yet, so the first lines come from the
    // next frame.
    for (const auto& [tag, kind] : started) routines.push_back(w.StartCoroutine(w.Repeating(tag, kind)));
    harness.Step();
    EXPECT_EQ(w.log, (Lines{"a", "b", "c", "d", "e", "f"}));
    // Stops b and d, leaving gaps in the middle. Filling a gap with the last routine would change
    // the order of the others.
    w.StopCoroutine(routines[1]);
    w.StopCoroutine(routines[3]);
    w.log.clear();
    harness.Step(2);
    EXPECT_EQ(w.log, (Lines{"a", "c", "e", "f", "a", "c", "e", "f"}));
}

TEST_F(Routines, FrameWaitsResumeAtTheirPointsOfTheFrame) {
    Waiter& w = MakeWaiter();
    harness.Step();  // frame 1
    w.StartCoroutine(w.Frames());
    EXPECT_EQ(w.log, Lines{"f1"});
    harness.Step();
    // One frame resumes the routine twice: first from NextFrame, then from the end-of-frame wait
    // it reached in that same frame.
    EXPECT_EQ(w.log, (Lines{"f1", "f2", "end2"}));
    // Frames 3 to 5 pass with the condition false; the flag is set before frame 6, which is the
    // number logged.
    harness.Step(3);
    EXPECT_EQ(w.log.size(), 3u);
    w.flag = true;
    harness.Step();
    EXPECT_EQ(w.log.back(), "flag6");
}

TEST_F(Routines, AwaitingRoutinesChainsThemAndPassesErrorsUp) {
    Waiter& w = MakeWaiter();
    w.StartCoroutine(w.Parent());
    // Quick never waits, so the parent is already past it and waiting in Child when StartCoroutine
    // returns.
    EXPECT_EQ(w.log, (Lines{"quick", "after quick"}));
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.55));
    EXPECT_EQ(w.log, (Lines{"quick", "after quick", "child done", "parent done"}));

    w.log.clear();
    // The exception leaves Failing and comes out of the co_await in Catching, where an ordinary
    // catch takes it.
    w.StartCoroutine(w.Catching());
    harness.Step(2);
    EXPECT_EQ(w.log, Lines{"caught bad step"});

    Log::StartCapture();
    // No routine awaits this one, so its error ends in the log instead of leaving Step.
    w.StartCoroutine(w.Failing());
    harness.Step(2);
    EXPECT_TRUE(Log::Captured("failed: bad step"));
    Log::StopCapture();
}

TEST_F(Routines, StopCoroutineAndAwaitingAStartedOne) {
    Waiter& w = MakeWaiter();
    w.started = w.StartCoroutine(w.Seconds(1.0f));
    w.StartCoroutine(w.AwaitStarted());
    EXPECT_TRUE(w.started.IsRunning());
    harness.Step(3);
    // Being stopped counts as ended for whoever waits on the handle. The stopped routine itself
    // goes no further, so "after 10" never appears.
    w.StopCoroutine(w.started);
    EXPECT_FALSE(w.started.IsRunning());
    harness.Step(2);
    EXPECT_EQ(w.log, (Lines{"begin", "other ended"}));

    w.StartCoroutine(w.Seconds(1.0f));
    w.StopAllCoroutines();
    EXPECT_EQ(RoutineScheduler::Get().runningCount(), 0u);
}

TEST_F(Routines, CannotStartOnInactiveObject) {
    Log::StartCapture();
    Waiter& w = MakeWaiter();
    w.gameObject().SetActive(false);
    Coroutine c = w.StartCoroutine(w.Seconds(0.1f));
    EXPECT_FALSE(c.IsRunning());
    // Not even "begin" is logged: calling Seconds only creates the routine, and its body does not
    // run unless it is started.
    EXPECT_TRUE(w.log.empty());
    EXPECT_TRUE(Log::Captured("Routine not started"));
    Log::StopCapture();
}

class SelfStopper : public Component {
  public:
    int steps = 0;
    Routine Run() {
        ++steps;
        gameObject().SetActive(false);  // ends this routine once it next waits
        ++steps;
        // The object is inactive by now, so this wait is the last thing the routine reaches and
        // steps stays at 2.
        co_await NextFrame{};
        ++steps;
    }
};

class ChildStopper : public Component {
  public:
    int afterChild = 0;
    Routine Child() {
        // Destroys the object that both this routine and the waiting Run belong to, so neither may
        // touch its members afterwards.
        Object::DestroyImmediate(&gameObject());
        co_return;
    }
    Routine Run() {
        co_await Child();
        ++afterChild;  // must not run: the object is gone
    }
};

TEST_F(Routines, ParentDoesNotRunOnAfterItsChildDestroyedTheObject) {
    ChildStopper& s = GameObject::Create("Stopper").AddComponent<ChildStopper>();
    // Nothing here waits for a frame, so the child's whole run and the object's destruction happen
    // inside this call.
    s.StartCoroutine(s.Run());
    EXPECT_EQ(s.afterChild, 0);
    harness.Step();
    EXPECT_EQ(RoutineScheduler::Get().runningCount(), 0u);
}

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectFinishesTheStepOnly) {
    SelfStopper& s = GameObject::Create("Self").AddComponent<SelfStopper>();
    s.StartCoroutine(s.Run());
    // Three frames give a routine that was wrongly kept alive ample chance to make the third
    // increment.
    harness.Step(3);
    EXPECT_EQ(s.steps, 2);
    EXPECT_EQ(RoutineScheduler::Get().runningCount(), 0u);
}

}  // namespace
