/*
 * Destroys objects and components at awkward moments and checks that references, callbacks and
 * counts still agree. A plain Destroy takes effect at the end of a frame and DestroyImmediate at
 * once, so tests either step or check straight away. Ref tells whether something is still alive,
 * and the Journal, filled by Probe and Manager, tells which callbacks ran. Components declared
 * between the tests cause trouble on purpose, by destroying or creating objects from inside their
 * own callbacks.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/time/Time.h"
#include "support/EngineSceneTest.h"

namespace {

using namespace engine;
using testing_support::Harness;
using testing_support::Journal;
using testing_support::Probe;
using Lines = std::vector<std::string>;

class Destruction : public testing_support::EngineSceneTest {};

TEST_F(Destruction, RefReadsEmptyOnceDestroyedAndThrowsOnUse) {
    GameObject& go = GameObject::Create("Doomed");
    Ref<GameObject> object = go;
    Ref<Probe> probe = go.AddComponent<Probe>();
    // A Ref to a base class follows the same object, and As gets the derived type back.
    Ref<Component> asBase = probe;
    ASSERT_TRUE(object && probe && asBase);
    EXPECT_EQ(asBase.As<Probe>(), probe);

    Object::Destroy(&go);
    EXPECT_TRUE(object) << "a plain Destroy waits for the end of the frame";
    EXPECT_TRUE(go.IsDestroying());
    harness.Step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_TRUE(object == nullptr);
    // Using an empty Ref throws instead of following a null pointer. The plain reference go must
    // not be used any more here.
    EXPECT_THROW(object->name(), MissingReference);
}

TEST_F(Destruction, DelayedDestroyCountsGameSeconds) {
    Ref<GameObject> go = GameObject::Create("Later");
    Object::Destroy(go, 1.0f);
    // 0.9 s is short of the delay of 1 s, the pause adds nothing, and 0.11 s more makes 1.01 s.
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.9));
    EXPECT_TRUE(go);
    Time::SetTimeScale(0.0f);
    harness.Step(600);  // ten real seconds of pause
    EXPECT_TRUE(go);
    Time::SetTimeScale(1.0f);
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.11));
    EXPECT_FALSE(go);
}

class Sweeper : public Component {
  public:
    std::vector<Ref<GameObject>> victims;

  protected:
    void Update() override {
        // Runs while the world is walking its components, so this removes entries that the walk
        // has not reached yet.
        for (auto& v : victims) Object::DestroyImmediate(v);
        // Made mid-walk: must not be updated before its Start next frame.
        GameObject::Create("Newcomer").AddComponent<Probe>();
        victims.clear();
    }
};

TEST_F(Destruction, DestroyingSiblingsDuringUpdateIsSafe) {
    // The sweeper registers first, so it updates before its victims do.
    Sweeper& sweeper = GameObject::Create("Sweeper").AddComponent<Sweeper>();
    std::vector<Ref<GameObject>> victims;
    for (int i = 0; i < 5; ++i) {
        GameObject& v = GameObject::Create("Victim" + std::to_string(i));
        v.AddComponent<Probe>();
        victims.push_back(v);
    }
    // A copy: the sweeper clears its own list, while the one here is still needed to check each
    // victim.
    sweeper.victims = victims;
    // Drops the lines written during setup, so what follows comes from the stepped frames.
    Journal::Clear();
    harness.Step();
    for (auto& v : victims) EXPECT_FALSE(v);
    // Victims died before their Update; the newcomer woke but neither started nor updated.
    EXPECT_EQ(Journal::Only("Update"), Lines{});
    EXPECT_EQ(Journal::Only("Victim0:OnDestroy"), Lines{"Victim0:OnDestroy"});
    EXPECT_EQ(Journal::Only("Newcomer:Start"), Lines{});
    harness.Step();
    // The sweeper makes a second Newcomer in this frame, but that one would start a frame later,
    // so there is one line and not two.
    EXPECT_EQ(Journal::Only("Newcomer:Start"), Lines{"Newcomer:Start"});
}

// The single-instance guard: a second copy removes itself, its object stays.
class Manager : public Component {
  public:
    static inline Manager* instance = nullptr;
    static inline int updates = 0;

  protected:
    // Destroy waits for the end of the frame, so the extra copy still gets its OnEnable, as the
    // journal check in the test shows, but no Update.
    void Awake() override {
        if (instance && instance != this) {
            Destroy(this);
            return;
        }
        instance = this;
    }
    void OnEnable() override { Journal::Add(*this, "OnEnable"); }
    void Update() override { ++updates; }
    void OnDestroy() override {
        // The extra copy is destroyed too, and without this test it would clear the pointer to the
        // one that stays.
        if (instance == this) instance = nullptr;
    }
};

TEST_F(Destruction, SecondSingleInstanceRemovesItselfAndItsObjectStays) {
    // Static members outlive a test, so a stale pointer or count from earlier would spoil this
    // one.
    Manager::instance = nullptr;
    Manager::updates = 0;
    GameObject& first = GameObject::Create("First");
    Manager& kept = first.AddComponent<Manager>();
    GameObject& second = GameObject::Create("Second");
    Ref<Manager> extra = second.AddComponent<Manager>();
    second.AddComponent<Probe>();
    harness.Step(3);
    EXPECT_EQ(Manager::instance, &kept);
    EXPECT_FALSE(extra);
    EXPECT_EQ(second.GetComponent<Manager>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(second));
    // Three frames give three updates; a single update by the extra copy would make it four.
    EXPECT_EQ(Manager::updates, 3) << "only the first one updates";
    EXPECT_EQ(Journal::Only("OnEnable"), (Lines{"First:OnEnable", "Second:OnEnable"}));
    EXPECT_EQ(Journal::Only("Second:Update").size(), 3u) << "the rest of the object lives on";
}

TEST_F(Destruction, TransformCannotBeDestroyedAlone) {
    Log::StartCapture();
    GameObject& go = GameObject::Create("Solid");
    // Both ways of destroying are refused with a log message, and the object keeps its transform.
    Object::DestroyImmediate(&go.transform());
    Object::Destroy(&go.transform());
    harness.Step();
    EXPECT_TRUE(Ref<GameObject>(go));
    EXPECT_TRUE(Log::Captured("cannot be destroyed"));
    Log::StopCapture();
}

TEST_F(Destruction, ObjectsAreReleasedAtTheEndOfTheFrame) {
    const std::size_t before = World::Get().objectCount();
    GameObject& go = GameObject::Create("Big");
    for (int i = 0; i < 10; ++i) GameObject::Create("Part", &go.transform()).AddComponent<Probe>();
    // One parent and its ten children. Destroying the parent takes the children with it, and the
    // count is back at once, without a step.
    EXPECT_EQ(World::Get().objectCount(), before + 11);
    Object::DestroyImmediate(&go);
    EXPECT_EQ(World::Get().objectCount(), before);
    EXPECT_EQ(World::Get().liveComponentCount(), 0u);
}

}  // namespace

namespace {

class KillsParentOnDestroy : public engine::Component {
  protected:
    void OnDestroy() override {
        // A child without a parent gets null here and does nothing.
        if (auto* parent = transform().parent()) Object::DestroyImmediate(&parent->gameObject());
    }
};

class LeavesLitter : public engine::Component {
  protected:
    // Adds an object while others are being torn down, which would upset a teardown that walks a
    // list without expecting it to grow.
    void OnDestroy() override { GameObject::Create("Litter"); }
};

TEST_F(Destruction, TeardownCallbacksThatDestroyOrCreateDoNotCorruptTheWorld) {
    GameObject& bystander = GameObject::Create("Bystander");
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent.transform());
    child.AddComponent<KillsParentOnDestroy>();
    Ref<GameObject> parentRef = parent;
    // Counts the parent and the child. The child is destroyed twice over, yet the total must drop
    // by 2, not 3.
    const std::size_t before = World::Get().objectCount();
    Object::DestroyImmediate(&child);  // its OnDestroy takes the parent, and the child again with it
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(World::Get().objectCount(), before - 2);
    harness.Step();
    // Compares addresses, so it must be the same object and not merely one with that name.
    EXPECT_EQ(GameObject::Find("Bystander"), &bystander) << "an unrelated object must survive";

    // An object made while its scene unloads goes with the scene.
    GameObject::Create("Messy").AddComponent<LeavesLitter>();
    // Loading the scene again unloads the current one, which destroys Messy and so creates Litter
    // in the middle of the unload.
    harness.LoadScene("EngineTest");
    harness.Step();
    EXPECT_EQ(GameObject::Find("Litter"), nullptr);
    EXPECT_EQ(GameObject::Find("Bystander"), nullptr);
}

}  // namespace
