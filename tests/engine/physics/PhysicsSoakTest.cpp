// Random changes to bodies from inside contact callbacks and between frames must leave the physics world
// matching the objects: one body per object with an enabled Rigidbody or collider, nothing dangling.
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "support/Harness.h"

namespace engine {
namespace {

using testing_support::Harness;

// Builds a ball with random shape, place and velocity: one in three is a box, one in four has a
// child part. The object is live throughout, so its collider exists for a moment without a
// Rigidbody.
GameObject& Spawn() {
    GameObject& go = GameObject::Create("Ball");
    go.SetTag("FoodItems");
    go.transform().SetPosition(
        {Random::Range(-2.0f, 2.0f), Random::Range(0.3f, 4.0f), Random::Range(-2.0f, 2.0f)});
    if (Random::Range(0, 3) == 0)
        go.AddComponent<BoxCollider>().SetSize(Vec3(Random::Range(0.1f, 0.5f)));
    else
        go.AddComponent<SphereCollider>().SetRadius(Random::Range(0.05f, 0.3f));
    if (Random::Range(0, 4) == 0) {  // a part on a child, which shapes the same body
        GameObject& part = GameObject::Create("Part", &go.transform());
        part.transform().SetLocalPosition({0, 0.2f, 0});
        part.AddComponent<SphereCollider>().SetRadius(0.1f);
    }
    Rigidbody& rb = go.AddComponent<Rigidbody>();
    rb.SetVelocity({Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 8.0f), Random::Range(-3.0f, 3.0f)});
    return go;
}

// Does something rough to itself, the other object or the world when it touches something.
class Troublemaker : public Component {
  public:
    // Static, so the count survives the components that destroy themselves and can be read after
    // the run.
    static inline int contacts = 0;

  protected:
    void OnCollisionEnter(const Collision& c) override {
        ++contacts;
        // Null if the other object is already gone, for instance through an earlier callback.
        GameObject* other = c.gameObject.Get();
        // Draws 0 to 10; 10 falls to the default and leaves the contact alone.
        switch (Random::Range(0, 11)) {
            case 0:
                Destroy(&gameObject());
                break;
            case 1:
                // Destroys the object whose method is running. Nothing after the switch may touch
                // a member.
                DestroyImmediate(&gameObject());
                break;
            case 2:
                // The ground is spared so that later balls still have something to hit.
                if (other && !other->CompareTag("Ground")) DestroyImmediate(other);
                break;
            case 3:
                if (other && !other->CompareTag("Ground")) other->SetActive(false);
                break;
            case 4:
                if (auto* col = GetComponent<Collider>()) col->SetEnabled(false);
                break;
            case 5:
                // Tested first because the other side may have no Rigidbody, as with the ground.
                if (c.rigidbody) c.rigidbody->SetKinematic(!c.rigidbody->isKinematic());
                break;
            case 6:
                // Adds new bodies while contacts are still being reported.
                Spawn().AddComponent<Troublemaker>();
                break;
            case 7:
                transform().SetLocalScale(Vec3(Random::Range(0.5f, 2.0f)));
                break;
            case 9:
                // A ball with a part toggles that part, which changes the shape of the shared
                // body. One without a part toggles its Rigidbody, leaving the collider to need a
                // body of its own.
                if (transform().childCount() > 0) {
                    GameObject& part = transform().GetChild(0)->gameObject();
                    part.SetActive(!part.activeSelf());
                } else if (auto* rb = GetComponent<Rigidbody>()) {
                    rb->SetEnabled(!rb->enabled());
                }
                break;
            case 8:
                if (c.rigidbody) c.rigidbody->AddForce({0, 200, 0}, ForceMode::Impulse);
                break;
            default:
                break;
        }
    }
};

// Accepts null, so lookup results can be passed in directly. A component waiting to be destroyed
// does not count, even if still enabled.
bool Usable(const Component* c) {
    return c && c->IsAlive() && !c->IsDestroying() && c->isActiveAndEnabled();
}

// Objects that should have a body: those with an enabled Rigidbody, and those with enabled colliders and no
// enabled Rigidbody on themselves or above.
std::size_t ExpectedBodies(const std::vector<Ref<GameObject>>& all) {
    std::size_t n = 0;
    for (const auto& ref : all) {
        GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy() || go->IsDestroying()) continue;
        // An enabled Rigidbody gives one body however many colliders it has, so the colliders need
        // no look.
        if (Usable(go->GetComponent<Rigidbody>())) {
            ++n;
            continue;
        }
        bool collider = false;
        for (Collider* c : go->GetComponents<Collider>()) collider |= Usable(c);
        // Looks upwards for an enabled Rigidbody that takes in this collider. A ball with a part
        // counts 1; with its Rigidbody disabled and both colliders on, ball and part count 1 each,
        // so 2.
        bool owned = false;
        for (Transform* t = go->transform().parent(); t && !owned; t = t->parent())
            owned = Usable(t->gameObject().GetComponent<Rigidbody>());
        n += collider && !owned;
    }
    return n;
}

TEST(PhysicsSoak, RandomChangesFromContactCallbacksKeepBodiesAndObjectsInStep) {
    Harness::Setup setup;
    // A fixed seed makes a failing frame number repeatable.
    setup.seed = 7;
    Harness harness{setup};
    GameObject& ground = GameObject::Create("Ground");
    ground.SetTag("Ground");
    ground.AddComponent<BoxCollider>().SetSize({20, 0.2f, 20});
    ground.transform().SetPosition({0, -0.1f, 0});
    std::vector<Ref<GameObject>> live;
    for (int frame = 0; frame < 900; ++frame) {
        if (frame % 10 == 0) Spawn().AddComponent<Troublemaker>();
        // `live` holds the objects seen after the previous frame, so it is empty at frame 0 and
        // its refs may have gone null since.
        if (frame % 37 == 0)  // switch things back on, or off, between frames
            for (auto& ref : live)
                if (GameObject* go = ref.Get(); go && go != &ground && Random::Range(0, 4) == 0) {
                    go->SetActive(!go->activeSelf());
                    // Undoes the disabling done by contact case 4; otherwise such balls would stay
                    // without contacts.
                    if (auto* col = go->GetComponent<Collider>()) col->SetEnabled(true);
                }
        harness.Step();
        // Rebuilt after the step so that objects spawned by callbacks in this frame are counted
        // too.
        live.clear();
        World::Get().ForEachObject(true, [&](GameObject& go) {
            live.emplace_back(&go);
            return true;
        });
        // Brings the bodies up to date with changes made since the last physics step. Without it
        // the count could lag behind the objects.
        PhysicsWorld::Get().Sync();
        ASSERT_EQ(PhysicsWorld::Get().bodyCount(), ExpectedBodies(live)) << "frame " << frame;
    }
    // Shows that callbacks really ran; without contacts the body checks would say little.
    EXPECT_GT(Troublemaker::contacts, 100);
}

}  // namespace
}  // namespace engine
