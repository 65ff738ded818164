/*
 * Checks how the frame loop turns frame time into fixed steps and in which order it calls systems,
 * components and routines. Test components and systems count their calls or write to a shared log
 * while the harness steps frames of 1/60 s or a given length. Game time builds up until a step of
 * 0.02 s is due, so a frame may hold no step, one or several. Systems are registered by pointer
 * and must be removed before the local objects go out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "support/Harness.h"

namespace {

using namespace engine;
using testing_support::Harness;

class StepCounter : public Component {
  public:
    int fixed = 0;
    float fixedDelta = 0;
    std::vector<int> perFrame;

  protected:
    void FixedUpdate() override {
        ++fixed;
        // Read inside the step, where deltaTime is the fixed step and not the frame's time.
        fixedDelta = Time::deltaTime();
    }
    // Steps since the previous LateUpdate: the total less those already assigned to frames. With
    // perFrame {0, 1} and fixed at 2, this frame gets 1.
    void LateUpdate() override { perFrame.push_back(fixed - Sum()); }

  private:
    int Sum() const {
        int s = 0;
        for (int n : perFrame) s += n;
        return s;
    }
};

TEST(FrameLoopTest, FixedStepsFollowAccumulatedGameTime) {
    Harness harness{{.scene = "EngineTest"}};
    StepCounter& c = GameObject::Create("Counter").AddComponent<StepCounter>();
    harness.Step(60);  // 1 s of 1/60 frames: 50 steps of 0.02 s, never two in one frame
    EXPECT_EQ(c.fixed, 50);
    EXPECT_FLOAT_EQ(c.fixedDelta, 0.02f);
    for (int n : c.perFrame) EXPECT_LE(n, 1);

    Time::SetTimeScale(0.0f);
    harness.Step(60);
    EXPECT_EQ(c.fixed, 50) << "no physics step at time scale 0";
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);

    Time::SetTimeScale(2.0f);
    // One real second at double speed is 2 s of game time, so 100 more steps on top of 50.
    harness.Step(60);
    EXPECT_EQ(c.fixed, 150);

    // One long hitch advances game time by a third of a second at most.
    Time::SetTimeScale(1.0f);
    const double before = Time::time();
    // The 5 s are cut to 1/3 s of game time, which holds 16 whole steps of 0.02 s and takes the
    // count from 150 to 166. The unscaled delta still reports the full 5 s.
    engine::Runtime::Step(5.0);
    EXPECT_NEAR(Time::time() - before, 1.0 / 3.0, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
    EXPECT_EQ(c.fixed, 166);
}

TEST(FrameLoopTest, RealTimeAdvancesByFixedHeadlessFramesWhateverTheScale) {
    Harness harness;
    Time::SetTimeScale(0.0f);
    // 120 frames of 1/60 s are 2 s of real time, while game time stays at exactly zero.
    harness.Step(120);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-9);
    EXPECT_EQ(Time::time(), 0.0);
    EXPECT_EQ(Time::frameCount(), 120u);
    // A negative scale is clamped to 0, so game time cannot run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

struct OrderSystem : FrameSystem {
    // Not owned and without a default; it must be set before the system is added to the loop.
    std::vector<std::string>* log;
    void BeginFrame() override { log->push_back("begin"); }
    void PollInput() override { log->push_back("input"); }
    void PhysicsStep(float) override { log->push_back("physics"); }
    void AfterUpdate() override { log->push_back("after-update"); }
    void Render() override { log->push_back("render"); }
};

class OrderProbe : public Component {
  public:
    // Set after AddComponent returns, which is early enough because Start and the updates first
    // run in a later step.
    std::vector<std::string>* log;

  protected:
    void FixedUpdate() override { log->push_back("fixed"); }
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late"); }
    void Start() override { StartCoroutine(Loop()); }
    // Writes one line at each of its two resume points, so a full turn of the loop shows both
    // places in a single frame.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            log->push_back("routine");
            co_await WaitForEndOfFrame{};
            log->push_back("end-of-frame");
        }
    }
};

TEST(FrameLoopTest, PhasesRunInTheDocumentedOrder) {
    Harness harness{{.scene = "EngineTest"}};
    std::vector<std::string> log;
    OrderSystem system;
    system.log = &log;
    FrameLoop::AddSystem(&system);
    GameObject::Create("Order").AddComponent<OrderProbe>().log = &log;
    // The first two frames run Start and bring the routine into its steady loop; their lines are
    // then dropped. They use up 0.033 s and one step, so the third frame reaches 0.05 s and the
    // second step, at 0.04 s, falls due.
    harness.Step(2);
    log.clear();
    harness.Step();  // frame 3: 0.05 s, one step due
    FrameLoop::RemoveSystem(&system);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "input", "fixed", "physics", "update", "after-update",
                                             "routine", "late", "render", "end-of-frame"}));
}

TEST(FrameLoopTest, ASystemAddedWhileTheSystemsTickJoinsFromItsPhaseOn) {
    struct Joiner : FrameSystem {
        std::vector<FrameSystem*>* newcomers = nullptr;
        int steps = 0;
        void PhysicsStep(float) override {
            ++steps;
            // Runs in each step, so from the second one on it adds systems that are already in the
            // list.
            for (FrameSystem* s : *newcomers) FrameLoop::AddSystem(s);  // enough to move the list in memory
        }
    };
    struct Newcomer : FrameSystem {
        int steps = 0;
        void PhysicsStep(float) override { ++steps; }
    };
    Harness harness{{.scene = "EngineTest"}};
    // Sized once and never grown, as the loop is given pointers to its elements.
    std::vector<Newcomer> crowd(64);
    std::vector<FrameSystem*> newcomers;
    for (Newcomer& n : crowd) newcomers.push_back(&n);
    Joiner joiner;
    joiner.newcomers = &newcomers;
    FrameLoop::AddSystem(&joiner);
    harness.Step(3);
    FrameLoop::RemoveSystem(&joiner);
    for (FrameSystem* s : newcomers) FrameLoop::RemoveSystem(s);
    // Without at least one step, the comparison below would hold as 0 equals 0.
    ASSERT_GT(joiner.steps, 0);
    // Also shows that adding a system again does not make it tick twice: after two steps, a
    // doubled entry would give more than 2.
    EXPECT_EQ(crowd.back().steps, joiner.steps) << "ticked in the very step it joined";
}

}  // namespace

// Pending Starts run after every physics step too: an object made in the first of a frame's steps is started
// and takes part in the second, before the frame's Update.
TEST(FrameLoopTest, AnObjectMadeInAPhysicsStepStartsBeforeTheNextStep) {
    struct Probe : Component {
        std::vector<std::string>* log = nullptr;
        void Start() override { log->push_back("start"); }
        void FixedUpdate() override { log->push_back("fixed"); }
        void Update() override { log->push_back("update"); }
    };
    struct Spawner : Component {
        std::vector<std::string>* log = nullptr;
        bool spawned = false;
        void FixedUpdate() override {
            // exchange returns the old value and sets the flag, so only the first step gets past
            // this line.
            if (std::exchange(spawned, true)) return;
            log->push_back("spawn");
            GameObject::Create("Spawned").AddComponent<Probe>().log = log;
        }
    };
    Harness harness{{.scene = "EngineTest"}};
    std::vector<std::string> log;
    GameObject::Create("Spawner").AddComponent<Spawner>().log = &log;
    harness.Step(1, 0.01);  // the spawner starts; no step is due yet
    log.clear();
    // With the 0.01 s left over this makes 0.04 s, two steps. The first spawns the object, its
    // Start follows, and the second step already calls its FixedUpdate.
    harness.Step(1, 0.03);  // two steps in one frame
    EXPECT_EQ(log, (std::vector<std::string>{"spawn", "start", "fixed", "update"}));
}
