/*
 * Checks the order in which component hooks run while objects are created, switched on and off,
 * instantiated from templates and destroyed. The tests build a small tree, advance the harness by
 * whole frames and compare what the Probe components wrote to Journal::lines with an exact
 * sequence. That journal is static and shared, so a test clears it between stages to look at one
 * stage alone. Small component classes between the tests bring about the special cases: a lookup
 * from Awake, a reactivation from OnDisable, a throwing Update, and different sets of declared
 * hooks.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineSceneTest.h"

namespace {

using namespace engine;
using testing_support::Harness;
using testing_support::Journal;
using testing_support::Probe;
using Lines = std::vector<std::string>;

class Lifecycle : public testing_support::EngineSceneTest {};

TEST_F(Lifecycle, SceneBatchWakesAllBeforeEnablingAndStartsBeforeFirstUpdate) {
    // The builder creates both objects before either wakes. Had AddComponent woken A at once, as
    // it does on a live object, A:OnEnable would come before B:Awake.
    SceneManager::RegisterScene("Two", [] {
        GameObject& a = GameObject::Create("A");
        a.AddComponent<Probe>();
        GameObject::Create("B", &a.transform()).AddComponent<Probe>();
    });
    harness.LoadScene("Two");
    EXPECT_EQ(Journal::lines, (Lines{"A:Awake", "B:Awake", "A:OnEnable", "B:OnEnable"}));

    Journal::Clear();
    harness.Step();
    // 1/60 s is less than one physics step: no FixedUpdate in the first frame.
    EXPECT_EQ(Journal::lines,
              (Lines{"A:Start", "B:Start", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
    // Two frames add up to 2/60 s, about 33 ms, which is enough for one physics step, so
    // FixedUpdate appears once, ahead of Update. Start does not come again.
    Journal::Clear();
    harness.Step();
    EXPECT_EQ(Journal::lines, (Lines{"A:FixedUpdate", "B:FixedUpdate", "A:Update", "B:Update", "A:LateUpdate",
                                     "B:LateUpdate"}));
}

// Outside a scene build there is no batch to wait for: AddComponent runs Awake and OnEnable before
// it returns, and Start is left to the next Step.
TEST_F(Lifecycle, ComponentAddedToLiveObjectWakesAtOnceAndStartsNextFrame) {
    GameObject& go = GameObject::Create("Live");
    go.AddComponent<Probe>();
    EXPECT_EQ(Journal::lines, (Lines{"Live:Awake", "Live:OnEnable"}));
    harness.Step();
    EXPECT_EQ(Journal::Only("Start"), Lines{"Live:Start"});
}

TEST_F(Lifecycle, InactiveObjectsWakeOnlyWhenActivated) {
    GameObject& go = GameObject::Create("Sleeper");
    // The object must be off before the Probe is added. In the other order Awake and OnEnable
    // would run inside AddComponent and the journal would not be empty below.
    go.SetActive(false);
    go.AddComponent<Probe>();
    GameObject& child = GameObject::Create("Kid", &go.transform());
    child.AddComponent<Probe>();
    harness.Step(3);
    EXPECT_TRUE(Journal::lines.empty());
    // The child's own flag stays true; it is inactive through its parent. Switching the parent on
    // is therefore enough to wake both.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    go.SetActive(true);
    // One SetActive call wakes the whole subtree as a batch, parent first: both Awakes, then both
    // OnEnables.
    EXPECT_EQ(Journal::lines, (Lines{"Sleeper:Awake", "Kid:Awake", "Sleeper:OnEnable", "Kid:OnEnable"}));
    Journal::Clear();
    go.SetActive(false);
    EXPECT_EQ(Journal::lines, (Lines{"Sleeper:OnDisable", "Kid:OnDisable"}));
    Journal::Clear();
    go.SetActive(true);  // awake once, enable each time
    harness.Step();
    EXPECT_EQ(Journal::Only("Awake"), Lines{});
    EXPECT_EQ(Journal::Only("OnEnable"), (Lines{"Sleeper:OnEnable", "Kid:OnEnable"}));
    // Start was still owed. The object went off again before a frame had passed, so the first
    // Start comes in the frame after the second activation.
    EXPECT_EQ(Journal::Only("Start"), (Lines{"Sleeper:Start", "Kid:Start"}));
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButGetsNoStartOrUpdate) {
    GameObject& go = GameObject::Create("Half");
    go.SetActive(false);
    // Disabled while the object is still off, so that OnEnable has not run yet. On an active
    // object AddComponent would have called it before SetEnabled could.
    go.AddComponent<Probe>().SetEnabled(false);
    go.SetActive(true);
    harness.Step(2);
    EXPECT_EQ(Journal::lines, Lines{"Half:Awake"});
    go.GetComponent<Probe>()->SetEnabled(true);
    harness.Step();
    // The journal was not cleared, so the early Awake still leads. Enabling calls OnEnable at
    // once, and the next frame runs Start ahead of the first FixedUpdate.
    EXPECT_EQ(Journal::lines, (Lines{"Half:Awake", "Half:OnEnable", "Half:Start", "Half:FixedUpdate",
                                     "Half:Update", "Half:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyRunsDisableThenDestroyForTheSubtree) {
    GameObject& go = GameObject::Create("Top");
    go.AddComponent<Probe>();
    GameObject::Create("Below", &go.transform()).AddComponent<Probe>();
    harness.Step();
    Journal::Clear();
    // OnDisable goes through the whole subtree before the first OnDestroy, so Below is already
    // disabled when Top is told of its destruction.
    Object::DestroyImmediate(&go);
    EXPECT_EQ(Journal::lines,
              (Lines{"Top:OnDisable", "Below:OnDisable", "Top:OnDestroy", "Below:OnDestroy"}));
}

class Grabby : public Component {
  public:
    Ref<GameObject> sibling;
    // Stays -1 if Awake did not run, becomes 0 if the sibling or its Probe was missing, and 1 if
    // both were found.
    int awakeSawSibling = -1;

  protected:
    void Awake() override {
        auto* s = GameObject::Find("Sibling");
        awakeSawSibling = s && s->GetComponent<Probe>() ? 1 : 0;
    }
};

TEST_F(Lifecycle, TemplateWakesAsOneBatchWithItsPose) {
    Template t = Template::Register("Test/Pair", [](GameObject& root) {
        // Grabby is added before the sibling exists. Its lookup can succeed only because Awake is
        // held back until the builder has returned.
        root.AddComponent<Grabby>();
        GameObject::Create("Sibling", &root.transform()).AddComponent<Probe>();
    });
    GameObject* made = Instantiate(t, Vec3(1, 2, 3), EulerToQuat({0, 90, 0}));
    ASSERT_TRUE(made);
    // The root is named after the last part of the path: "Test/Pair" gives "Pair".
    EXPECT_EQ(made->name(), "Pair");
    EXPECT_EQ(made->GetComponent<Grabby>()->awakeSawSibling, 1);
    // Grabby writes nothing to the journal, so just the sibling's lines show.
    EXPECT_EQ(Journal::lines, (Lines{"Sibling:Awake", "Sibling:OnEnable"}));
    EXPECT_NEAR(made->transform().position().y, 2.0f, 1e-6);
    EXPECT_EQ(made->scene(), &SceneManager::GetActiveScene());
    EXPECT_EQ(Template::Find("Test/Pair").path(), "Test/Pair");
    EXPECT_FALSE(Template::Find("Test/Nothing"));
}

TEST_F(Lifecycle, TemplateUnderParentAndFailingBuilder) {
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().SetPosition({10, 0, 0});
    Template t = Template::Register("Test/Leaf", [](GameObject& root) {
        root.transform().SetLocalPosition({1, 0, 0});
    });
    // The parent overload keeps the local position that the builder set: 1 under a holder at x =
    // 10 gives 11 in the world.
    GameObject* leaf = Instantiate(t, &holder.transform());
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->transform().parent(), &holder.transform());
    EXPECT_NEAR(leaf->transform().position().x, 11.0f, 1e-5);

    Log::StartCapture();
    Template broken = Template::Register("Test/Broken", [](GameObject& root) {
        GameObject::Create("Part", &root.transform());
        throw std::runtime_error("no mesh");
    });
    // The exception does not leave Instantiate. It is logged with the template's path and the
    // exception's text, and the caller gets null.
    EXPECT_EQ(Instantiate(broken), nullptr);
    EXPECT_TRUE(Log::Captured("Template 'Test/Broken' failed to build: no mesh"));
    // The part was created before the throw, so this shows that a half-built tree does not remain
    // to be found.
    EXPECT_EQ(GameObject::Find("Part"), nullptr);
    // A default-constructed Template names no builder; instantiating it gives null too.
    EXPECT_EQ(Instantiate(Template()), nullptr);
    Log::StopCapture();
}

// Switches its object back on while that object is being switched off. std::exchange clears `once`
// before the nested SetActive call, so a later OnDisable does nothing.
class Resurrect : public Component {
  public:
    bool once = true;

  protected:
    void OnDisable() override {
        if (std::exchange(once, false)) gameObject().SetActive(true);
    }
};

TEST_F(Lifecycle, OnDisableThatSwitchesTheObjectBackOnLeavesItFullyOn) {
    GameObject& go = GameObject::Create("Phoenix");
    // Added before the Probe, so its OnDisable comes first. The nested SetActive(true) then
    // finishes before the outer switch-off reaches the Probe, which gets neither OnDisable nor a
    // second OnEnable.
    go.AddComponent<Resurrect>();
    go.AddComponent<Probe>();
    Journal::Clear();
    go.SetActive(false);
    EXPECT_TRUE(go.activeInHierarchy());
    EXPECT_EQ(Journal::lines, Lines{}) << "the other component never went off";
    harness.Step();
    EXPECT_EQ(Journal::Only("Update"), Lines{"Phoenix:Update"});
}

class Thrower : public Component {
  protected:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(Lifecycle, ExceptionInHookIsLoggedAndFrameGoesOn) {
    Log::StartCapture();
    // Throwers and probes alternate, so a walk that stopped at the first or second throw would
    // lose Good or Fine from the journal.
    GameObject::Create("Bad").AddComponent<Thrower>();
    GameObject::Create("Good").AddComponent<Probe>();
    GameObject::Create("Worse").AddComponent<Thrower>();
    GameObject::Create("Fine").AddComponent<Probe>();
    harness.Step(2);
    EXPECT_TRUE(Log::Captured("Update of (anonymous namespace)::Thrower on 'Bad' threw: boom"));
    EXPECT_TRUE(Log::Captured("Update of (anonymous namespace)::Thrower on 'Worse' threw: boom"));
    EXPECT_EQ(Journal::Only("Update"), (Lines{"Good:Update", "Fine:Update", "Good:Update", "Fine:Update"}))
        << "the walk goes on past each thrower, frame after frame";
    EXPECT_EQ(Journal::Only("LateUpdate"),
              (Lines{"Good:LateUpdate", "Fine:LateUpdate", "Good:LateUpdate", "Fine:LateUpdate"}));
    Log::StopCapture();
}

// From here to Sealed, the classes differ in which hooks they declare and how; the table in the
// next test states the mask expected for each.
class NoHooks : public Component {};
class UpdateOnly : public Component {
  protected:
    void Update() override { Journal::Add(*this, "Update"); }
};
// Declares nothing itself: a hook overridden in a base class counts as its own.
class InheritsUpdate : public UpdateOnly {};
class FixedAndLate : public Component {
  protected:
    void FixedUpdate() override {}
    void LateUpdate() override {}
};
class PrivateHook : public Component {
    void FixedUpdate() override {}  // cannot be looked at from outside: counts as present
};
// A final class is reported with every hook although it overrides none, so it joins all three
// phases and its empty base hooks are called.
class Sealed final : public Component {};

TEST_F(Lifecycle, EachPhaseWalksOnlyTheComponentsThatHaveItsHook) {
    // Typed as HookMask so that `none | Hook::Update` builds a mask from a Hook value.
    const HookMask none = 0;
    const struct {
        const char* name;
        // Lambdas without captures convert to this pointer type, which lets one loop add a
        // different component type per row.
        Component& (*add)(GameObject&);
        HookMask hooks;
    } cases[] = {
        {"none", [](GameObject& g) -> Component& { return g.AddComponent<NoHooks>(); }, none},
        {"update", [](GameObject& g) -> Component& { return g.AddComponent<UpdateOnly>(); },
         none | Hook::Update},
        {"inherited", [](GameObject& g) -> Component& { return g.AddComponent<InheritsUpdate>(); },
         none | Hook::Update},
        {"fixed+late", [](GameObject& g) -> Component& { return g.AddComponent<FixedAndLate>(); },
         none | Hook::FixedUpdate | Hook::LateUpdate},
        {"private", [](GameObject& g) -> Component& { return g.AddComponent<PrivateHook>(); },
         none | Hook::FixedUpdate},
        {"final", [](GameObject& g) -> Component& { return g.AddComponent<Sealed>(); }, kEveryHook},
    };
    const World& world = World::Get();
    // Counts taken before the objects are made, so the checks measure the increase and do not
    // depend on what the world already holds.
    const std::size_t fixed = world.phaseCount(Hook::FixedUpdate), update = world.phaseCount(Hook::Update),
                      late = world.phaseCount(Hook::LateUpdate);
    std::size_t wantFixed = fixed, wantUpdate = update, wantLate = late;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Component& component = c.add(GameObject::Create(c.name));
        EXPECT_EQ(component.hooks(), c.hooks);
        // Has adds 1 or 0. Over the six rows FixedUpdate grows by 3 (fixed+late, private, final),
        // Update by 3 (update, inherited, final) and LateUpdate by 2 (fixed+late, final).
        wantFixed += Has(c.hooks, Hook::FixedUpdate);
        wantUpdate += Has(c.hooks, Hook::Update);
        wantLate += Has(c.hooks, Hook::LateUpdate);
    }
    harness.Step();  // they start, and join the phases of their hooks
    EXPECT_EQ(world.phaseCount(Hook::FixedUpdate), wantFixed);
    EXPECT_EQ(world.phaseCount(Hook::Update), wantUpdate);
    EXPECT_EQ(world.phaseCount(Hook::LateUpdate), wantLate);
    EXPECT_EQ(Journal::Only("Update"), (Lines{"update:Update", "inherited:Update"}));
    // Off and on again, a component leaves its phases and comes back to them.
    GameObject* updater = GameObject::Find("update");
    // No Step is needed here: the component has already started, so SetActive itself takes it out
    // of the phase list and puts it back.
    updater->SetActive(false);
    EXPECT_EQ(world.phaseCount(Hook::Update), wantUpdate - 1);
    updater->SetActive(true);
    EXPECT_EQ(world.phaseCount(Hook::Update), wantUpdate);
}

TEST_F(Lifecycle, FindAndSearchesSkipInactiveUnlessAsked) {
    GameObject& root = GameObject::Create("Root");
    GameObject& hidden = GameObject::Create("Hidden", &root.transform());
    hidden.AddComponent<Probe>();
    hidden.SetTag("Animals");
    hidden.SetActive(false);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Animals"), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
    // Passing true includes inactive objects; without it the same search gives null.
    EXPECT_NE(root.GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
    hidden.SetActive(true);
    EXPECT_EQ(GameObject::Find("Hidden"), &hidden);
    EXPECT_EQ(GameObject::FindWithTag("Animals"), &hidden);
    EXPECT_EQ(root.transform().Find("Hidden"), &hidden.transform());
    // The search upwards begins at the object itself: Root has no Probe, so the result is the one
    // on Hidden.
    EXPECT_EQ(hidden.GetComponentInParent<Probe>(), hidden.GetComponent<Probe>());
}

}  // namespace
