// Random changes to the object tree, made from inside the hooks and routines themselves, must keep the
// world consistent frame after frame. Run under the sanitizer preset this also proves memory safety.
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/random/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "support/Harness.h"

namespace {

using namespace engine;
using testing_support::Harness;

// Candidates for the next change. A ref does not keep its object alive: once the object is
// destroyed the entry reads as null, until RunSoak erases it after the frame.
std::vector<Ref<GameObject>> pool;
// Counts calls to RandomChange from the loop, the hooks and the routines alike. It limits the run
// and is part of the fingerprint.
int operations = 0;

// Gives null for an empty pool or an entry whose object is gone, so callers must test the result.
// The upper bound of the integer Range is exclusive, which keeps the index inside the pool.
GameObject* Pick() {
    if (pool.empty()) return nullptr;
    return pool[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())))].Get();
}

// Declared ahead because Chaos calls it and it creates Chaos components in turn.
void RandomChange();

class Chaos : public Component {
  public:
    // Waits in one of four ways per turn and may change the tree after each wait, so its own
    // object can be destroyed or disabled while it is suspended. It ends with one certain change
    // and, three times in ten, awaits a nested run of one turn, which may nest again.
    Routine Later(int frames) {
        for (int i = 0; i < frames; ++i) {
            switch (Random::Range(0, 4)) {
                case 0:
                    co_await NextFrame{};
                    break;
                case 1:
                    co_await WaitForSeconds{Random::Range(0.0f, 0.05f)};
                    break;
                case 2:
                    co_await WaitForEndOfFrame{};
                    break;
                default: {
                    const auto until = Time::frameCount() + 2;
                    // The condition changes the tree itself, in the middle of the scheduler's
                    // polling. `until` is captured by value and lies two frames ahead.
                    co_await WaitUntil{[until] {
                        if (Random::value() < 0.1f) RandomChange();
                        return Time::frameCount() >= until;
                    }};
                }
            }
            if (Random::value() < 0.3f) RandomChange();
        }
        RandomChange();
        if (Random::value() < 0.3f) co_await Later(1);
    }

  protected:
    void Awake() override {
        // The chance is small because a change made here can add another Chaos, whose Awake runs
        // inside this one.
        if (Random::value() < 0.05f) RandomChange();
    }
    void Start() override {
        if (Random::value() < 0.5f) StartCoroutine(Later(Random::Range(1, 5)));
    }
    void Update() override {
        if (Random::value() < 0.2f) RandomChange();
    }
    void OnDisable() override {
        if (Random::value() < 0.05f) RandomChange();
    }
    void OnDestroy() override {
        if (Random::value() < 0.05f) RandomChange();
    }
};

void RandomChange() {
    // The count goes up even when the call is refused, so RunSoak can stop further changes by
    // setting it high.
    if (++operations > 20000) return;  // hooks make changes that make hooks: keep it bounded
    // Both picks may be null, and both may be the same object.
    GameObject* a = Pick();
    GameObject* b = Pick();
    int change = Random::Range(0, 17);
    // Above 200 entries a creation becomes an immediate destruction. Case 8 can still add a tree,
    // so 200 is not a hard limit.
    if (change <= 2 && pool.size() > 200) change = 3;  // keep the crowd at a size that stays quick
    switch (change) {
        case 0:
        case 1:
        case 2: {
            // With no `a` the object becomes a root, otherwise it goes under `a` about 70% of the
            // time.
            GameObject& made =
                GameObject::Create("Made", a && Random::value() < 0.7f ? &a->transform() : nullptr);
            made.AddComponent<Chaos>();
            pool.push_back(made);
            break;
        }
        case 3:
            // This may be the very object whose hook or routine made the call.
            if (a) Object::DestroyImmediate(a);
            break;
        case 4:
            // Half of these have no delay; the rest stay pending for up to 0.3 s, during which
            // other changes can hit the same object.
            if (a) Object::Destroy(a, Random::value() < 0.5f ? 0.0f : Random::Range(0.0f, 0.3f));
            break;
        case 5:
            if (a) a->SetActive(!a->activeSelf());
            break;
        case 6:
            if (a) {
                if (auto* c = a->GetComponent<Chaos>()) c->SetEnabled(!c->enabled());
            }
            break;
        case 7:
            // `b` may be `a` itself or lie below it, so this also asks for parents that would make
            // a loop.
            if (a) a->transform().SetParent(b && Random::value() < 0.8f ? &b->transform() : nullptr);
            break;
        case 8:
            // Only the root enters the pool; its leaf is affected through changes to the root.
            if (GameObject* made = Instantiate(Template::Find("Soak/Tree"), a ? &a->transform() : nullptr))
                pool.push_back(*made);
            break;
        case 9:
            if (a) {
                if (auto* c = a->GetComponent<Chaos>(); c && a->activeInHierarchy())
                    c->StartCoroutine(c->Later(2));
            }
            break;
        case 10:
            if (a) a->AddComponent<Chaos>();
            break;
        case 11:
            if (a) {
                if (auto* c = a->GetComponent<Chaos>()) {
                    // Removes the component and leaves the object, which is why other cases check
                    // that GetComponent found one.
                    if (Random::value() < 0.5f)
                        Object::Destroy(c);
                    else
                        Object::DestroyImmediate(c);
                }
            }
            break;
        case 12:
            if (a && Random::value() < 0.2f) Object::DontDestroyOnLoad(a);
            break;
        case 13:
            if (Random::value() < 0.05f) SceneManager::LoadSceneAsync("EngineTest");
            break;
        case 14:
            // The tween may outlive its target, since a later change can destroy the object while
            // it is moving.
            if (a) Tween::Move(a->transform(), {Random::value(), 0, 0}, Random::Range(0.0f, 0.2f));
            break;
        case 15:
            // Gives a scale of 0, 1 or 2.
            if (Random::value() < 0.1f) Time::SetTimeScale(static_cast<float>(Random::Range(0, 3)));
            break;
        case 16:
            if (a) {
                if (auto* c = a->GetComponent<Chaos>()) c->StopAllCoroutines();
            }
            break;
    }
}

// Everything the world reports must agree with what the objects say of themselves.
void ExpectConsistent() {
    std::size_t liveComponents = 0;
    World::Get().ForEachObject(true, [&](GameObject& go) {
        Transform* parent = go.transform().parent();
        // Derived from the object's own flag and its parent's reported state. As the walk checks
        // the parent too, an error anywhere in a chain shows.
        const bool expected = go.activeSelf() && (parent ? parent->gameObject().activeInHierarchy() : true);
        EXPECT_EQ(go.activeInHierarchy(), expected) << go.name();
        if (parent) {
            auto& siblings = parent->children();
            EXPECT_NE(std::find(siblings.begin(), siblings.end(), &go.transform()), siblings.end());
        }
        // The Transform is left out because the world's count of live components does not include
        // it.
        for (auto& c : go.components())
            if (c->IsAlive() && c.get() != &go.transform() && c->isActiveAndEnabled()) ++liveComponents;
        return true;
    });
    EXPECT_EQ(World::Get().liveComponentCount(), liveComponents);
    std::size_t reachable = 0;
    World::Get().ForEachObject(true, [&](GameObject&) { return ++reachable, true; });
    EXPECT_EQ(reachable, World::Get().objectCount()) << "every object hangs in a scene";
}

// What a run leaves behind, to compare two runs.
std::string Fingerprint() {
    std::string names;
    World::Get().ForEachObject(true, [&](GameObject& go) {
        names += go.name() + (go.activeInHierarchy() ? "+" : "-");
        return true;
    });
    // Names and states are in walk order, so a difference in tree order or activity shows as well
    // as one in the operation count or the time.
    return names + std::to_string(operations) + "@" + std::to_string(Time::time());
}

// Plays `frames` frames of random changes; with `check`, the world is checked after each frame and
// torn down completely at the end. Returns the run's fingerprint.
std::string RunSoak(std::uint64_t seed, int frames, bool check) {
    Harness harness{{.scene = "EngineTest", .seed = seed}};
    // The pool and the counter are globals that outlast a run; left over from an earlier one, they
    // would make equal seeds give different results.
    pool.clear();
    operations = 0;
    Template::Register("Soak/Tree", [](GameObject& root) {
        root.AddComponent<Chaos>();
        GameObject::Create("Leaf", &root.transform()).AddComponent<Chaos>();
    });
    for (int i = 0; i < 20; ++i) RandomChange();
    // Stops at the first failure, so the report shows the frame that broke and not its aftermath.
    for (int frame = 0; frame < frames && !::testing::Test::HasFailure(); ++frame) {
        for (int i = 0; i < 3; ++i) RandomChange();
        harness.Step();
        // Dropped between frames, not inside hooks, so Pick can meet null entries during a frame.
        std::erase_if(pool, [](const Ref<GameObject>& r) { return !r; });
        if (check) ExpectConsistent();
    }
    const std::string print = Fingerprint();
    if (check) {
        // Guards against a run that passes because hardly anything happened.
        EXPECT_GT(operations, 500) << "seed " << seed;
    }
    // Far above the limit of 20000, yet with room left for the increments that hooks still make
    // during teardown.
    operations = 1 << 30;  // no more changes from the hooks
    if (check) {
        // Teardown destroys all of it, routines included, the surviving set too.
        for (auto& r : pool) Object::DestroyImmediate(r);
        harness.LoadScene("EngineTest");
        harness.Step();
        EXPECT_EQ(RoutineScheduler::Get().runningCount(), 0u);
        EXPECT_EQ(World::Get().objectCount(), 1u);
    }
    // The pool outlives the harness, which is destroyed on return, so its refs are released first.
    pool.clear();
    return print;
}

TEST(WorldSoak, SameSeedReplaysTheSameRun) {
    const std::string first = RunSoak(7, 200, false);
    EXPECT_EQ(RunSoak(7, 200, false), first);
    // Without this, a fingerprint that came out the same for any run would pass the check above.
    EXPECT_NE(RunSoak(8, 200, false), first);
}

TEST(WorldSoak, RandomTreeChangesFromInsideHooksKeepTheWorldConsistent) {
    for (std::uint64_t seed = 1; seed <= 16 && !::testing::Test::HasFailure(); ++seed)
        RunSoak(seed, 300, true);
}

}  // namespace
