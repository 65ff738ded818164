#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"
#include "support/Harness.h"

namespace engine {
namespace {

// The parts of the test figure that the clips move.
const engine::Rig kRig{"Body", "Head", "LegL", "LegR", "ArmL", "ArmR"};

using testing_support::Harness;

// A figure with a body and two legs under it, turned to face the camera (-Z).
Animator& MakeFigure(std::shared_ptr<const AnimatorController> controller) {
    GameObject& root = GameObject::Create("Figure");
    root.transform().SetEulerAngles({0, 180, 0});
    GameObject& body = GameObject::Create("Body", &root.transform());
    body.transform().SetLocalPosition({0, 1, 0});
    GameObject::Create("LegL", &root.transform()).transform().SetLocalPosition({-0.2f, 0.5f, 0});
    GameObject::Create("LegR", &root.transform()).transform().SetLocalPosition({0.2f, 0.5f, 0});
    Animator& animator = root.AddComponent<Animator>();
    animator.SetController(std::move(controller));
    return animator;
}

class AnimatorTest : public ::testing::Test {
  protected:
    // Names of the states entered, one entry per change, as the frames go by.
    std::vector<std::string> Run(Animator& a, int frames) {
        std::vector<std::string> entered;
        std::string last = a.currentStateName();
        for (int i = 0; i < frames; ++i) {
            harness.Step();
            if (a.currentStateName() != last) entered.push_back(last = a.currentStateName());
        }
        return entered;
    }
    Harness harness;
};

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnce) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("jump");
    c->AddState("Idle", AnimationClip::Idle(kRig));
    c->AddState("Jump", AnimationClip::Jump(kRig, 0.5f));
    c->AddAnyStateTransition("Jump").If("jump");
    c->AddTransition("Jump", "Idle").ExitTime();
    Animator& a = MakeFigure(c);

    a.SetTrigger("jump");
    a.SetTrigger("jump");  // set twice before it is used: still one jump
    EXPECT_EQ(Run(a, 90), (std::vector<std::string>{"Jump", "Idle"}));
    EXPECT_FALSE(a.IsTriggerSet("jump"));

    // Set while jumping, where no transition can use it: it waits and fires once, after the landing.
    a.SetTrigger("jump");
    harness.Step();
    ASSERT_TRUE(a.IsInState("Jump"));
    a.SetTrigger("jump");
    EXPECT_EQ(Run(a, 120), (std::vector<std::string>{"Idle", "Jump", "Idle"}));
    EXPECT_FALSE(a.IsTriggerSet("jump"));

    // While time stands still the trigger waits too.
    Time::SetTimeScale(0.0f);
    a.SetTrigger("jump");
    EXPECT_TRUE(Run(a, 10).empty());
    EXPECT_TRUE(a.IsTriggerSet("jump"));
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(Run(a, 90), (std::vector<std::string>{"Jump", "Idle"}));
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhileSwitchedOn) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("FRONT_LEFT");
    c->AddState("Idle", AnimationClip::Idle(kRig));
    // A front-left step in the figure's own axes: 0.7 sideways and 1.05 forward over one second.
    c->AddState("FrontLeft", AnimationClip::Step({-0.7f, 0, 1.05f}, kRig, 1.0f));
    c->AddAnyStateTransition("FrontLeft").If("FRONT_LEFT");
    c->AddTransition("FrontLeft", "Idle").ExitTime();
    struct Case {
        const char* name;
        bool on;
        float offAfter;  // share of the step played when root motion is switched off
        float share;     // of the step's move that the object makes
    };
    const Case cases[] = {{"off", false, 0, 0}, {"on", true, 10, 1}, {"on for half", true, 0.5f, 0.5f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Animator& a = MakeFigure(c);
        a.applyRootMotion = k.on;
        Transform& leg = *a.transform().Find("LegL");
        const Quat legRest = leg.localRotation();
        const Vec3 start = a.transform().position();
        a.SetTrigger("FRONT_LEFT");
        bool legMoved = false;
        harness.Step();
        const double began = Time::time();
        while (Time::time() - began < 1.4) {
            if (a.IsInState("FrontLeft") && a.normalizedTime() >= k.offAfter - 1e-4f)
                a.applyRootMotion = false;
            harness.Step();
            legMoved |= leg.localRotation() != legRest;
        }
        // Facing -Z, the figure's left and forward are world +X and -Z.
        const Vec3 expected = start + Vec3(0.7f, 0, -1.05f) * k.share;
        EXPECT_LT(glm::distance(a.transform().position(), expected), 0.03f);
        EXPECT_TRUE(legMoved) << "the clip animates the children either way";
        EXPECT_TRUE(a.IsInState("Idle"));
        EXPECT_EQ(leg.localRotation(), legRest) << "back at rest after the step";
        Object::DestroyImmediate(&a.gameObject());
    }
}

TEST_F(AnimatorTest, BoolAndFloatConditionsChooseTheState) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("move").AddFloat("moving");
    c->AddState("Idle", AnimationClip::Idle(kRig));
    c->AddState("Walk", AnimationClip::Walk(kRig));
    c->AddState("Run", AnimationClip::Walk(kRig, 0.4f));
    c->AddTransition("Idle", "Walk").If("move");
    c->AddTransition("Walk", "Idle").IfNot("move");
    c->AddTransition("Walk", "Run").Greater("moving", 0.5f);
    c->AddTransition("Run", "Walk").Less("moving", 0.5f);
    c->AddTransition("Run", "Idle").IfNot("move");
    Animator& a = MakeFigure(c);
    struct Step {
        bool move;
        float moving;
        const char* state;
    };
    const Step steps[] = {{false, 0, "Idle"},   {true, 0, "Walk"},   {true, 0.9f, "Run"},
                          {true, 0.2f, "Walk"}, {true, 0.9f, "Run"}, {false, 0.9f, "Idle"}};
    for (const Step& s : steps) {
        a.SetBool("move", s.move);
        a.SetFloat("moving", s.moving);
        harness.Step(3);
        EXPECT_TRUE(a.IsInState(s.state)) << s.state << " but in " << a.currentStateName();
    }
    // Wrong names and types are reported once each and change nothing.
    a.SetFloat("turning", 1);
    a.SetFloat("turning", 1);
    a.SetBool("moving", true);
    EXPECT_EQ(a.GetFloat("moving"), 0.9f);
    EXPECT_TRUE(harness.Logged("no parameter 'turning'"));
    EXPECT_TRUE(harness.Logged("parameter 'moving' is a float, not a bool"));
}

TEST_F(AnimatorTest, AControllerBuiltOnAfterItIsPlayedTakesEffect) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("move");
    c->AddState("Idle", AnimationClip::Idle(kRig));
    Animator& a = MakeFigure(c);
    harness.Step();

    c->AddState("Walk", AnimationClip::Walk(kRig));
    c->AddTransition("Idle", "Walk").If("move");
    AnimatorTransition& back = c->AddTransition("Walk", "Idle");  // no condition yet: never fires
    a.SetBool("move", true);
    EXPECT_EQ(Run(a, 3), (std::vector<std::string>{"Walk"}));
    back.IfNot("move");
    a.SetBool("move", false);
    EXPECT_EQ(Run(a, 3), (std::vector<std::string>{"Idle"}));
}

}  // namespace
}  // namespace engine
