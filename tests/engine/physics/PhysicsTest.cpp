/*
 * Builds small scenes, runs them frame by frame through a Harness and compares positions,
 * velocities and contacts with results worked out by hand. MakeGround and MakeBall supply the
 * usual objects, and ContactLog components write their contacts into one static list that outlives
 * a single object or test. Contacts are counted by the reporting object's name and the other
 * side's tag, so the names and tags given to objects are part of what is asserted. Loops that
 * build a scene per case destroy its objects before the next round, since one harness serves the
 * whole test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "support/Harness.h"

namespace engine {
namespace {

using testing_support::Harness;

// Holds copies of names and values rather than pointers, so an entry can still be read after the
// objects of the contact are destroyed.
struct Hit {
    std::string self, other, tag;
    bool otherHasBody;
    Vec3 normal;
};

// Writes down every contact begin it is told of.
class ContactLog : public Component {
  public:
    // Shared by every ContactLog in the process. It has to be cleared between tests and between
    // the cases of a loop that counts contacts, or earlier hits are added to later counts.
    static inline std::vector<Hit> hits;
    static int Count(const std::string& self, const std::string& tag) {
        int n = 0;
        for (auto& h : hits) n += h.self == self && h.tag == tag;
        return n;
    }

  protected:
    void OnCollisionEnter(const Collision& c) override {
        // A contact between two objects that both carry a ContactLog gives two entries, one seen
        // from each side. A contact without an object is stored with an empty name.
        hits.push_back({gameObject().name(), c.gameObject ? c.gameObject->name() : "", c.tag,
                        static_cast<bool>(c.rigidbody), c.normal});
    }
};

// Flat square of two triangles, centred on the object.
GameObject& MakeGround(float half = 20.0f, Vec3 at = Vec3(0.0f)) {
    GameObject& go = GameObject::Create("Ground");
    go.SetTag("Ground");
    go.transform().SetPosition(at);
    // Both triangles are wound so that their right-hand normal points up. For 0, 2, 1 the edges
    // are (2h, 0, 2h) and (2h, 0, 0), whose cross product is (0, 4h², 0).
    go.AddComponent<MeshCollider>().SetTriangles(
        {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}}, {0, 2, 1, 0, 3, 2});
    go.AddComponent<ContactLog>();
    return go;
}

// The tag is FoodItems whatever the name, so the other side logs a ball under that tag. The
// returned reference dies with the object, which callers destroy through gameObject().
Rigidbody& MakeBall(const std::string& name, Vec3 at, float radius = 0.1f) {
    GameObject& go = GameObject::Create(name);
    go.SetTag("FoodItems");
    go.transform().SetPosition(at);
    go.AddComponent<SphereCollider>().SetRadius(radius);
    go.AddComponent<ContactLog>();
    return go.AddComponent<Rigidbody>();
}

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { ContactLog::hits.clear(); }
    // Runs frames until `seconds` of physics steps have passed since `from`.
    void StepPhysics(double from, double seconds) {
        // The small slack absorbs rounding. A flight time of 0.6f widens to about 0.60000002,
        // while thirty steps of 0.02 s end at about 0.6, so without it a 31st step would run and
        // the body would be measured too late.
        harness.StepUntil([&] { return Time::fixedTime() >= from + seconds - 1e-6; });
    }
    Harness harness;
};

// Solves the throw for each axis: sideways and forward speed must be d / t, upward speed d.y / t +
// g * t / 2. For the first case that is 6 / 0.6 = 10 forward and 1.2 / 0.6 + 0.3 g = 2 + 0.3 g
// upward. The existing velocity is subtracted, because the pushes add to it.
TEST_F(PhysicsTest, ThrustVelocityChangesReachTheTargetAfterTheFlightTime) {
    struct Case {
        float t;
        Vec3 d;      // target minus launch point
        Vec3 drift;  // sideways and forward velocity the item already has
    };
    const Case cases[] = {
        {0.6f, {0.0f, 1.2f, 6.0f}, {0, 0, 0}},     {0.8f, {-1.4f, 1.5f, 7.0f}, {0.5f, 0, 1}},
        {1.0f, {0.7f, 0.9f, 6.5f}, {-1, 0, 2}},    {1.2f, {1.4f, 1.8f, 7.5f}, {0, 0, -1}},
        {1.5f, {-0.7f, 1.1f, 8.0f}, {0.3f, 0, 3}},
    };
    const float reduce = 0.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        Rigidbody& rb = MakeBall("Food", {0.0f, 1.48f, -3.0f});
        rb.SetUseGravity(false);
        rb.SetVelocity(c.drift);
        harness.Step();  // drifting, as after the start velocity
        // Gravity comes on only after the drift step, so the item has no vertical speed at launch
        // and v.y * reduce takes nothing away.
        rb.SetUseGravity(true);
        const Vec3 launch = rb.transform().position();
        const Vec3 target = launch + c.d;
        const float g = glm::length(Physics::gravity);
        // Read once before the three pushes. A velocity change acts at once, so a later read would
        // already contain the earlier pushes.
        const Vec3 v = rb.velocity();
        rb.AddForce({c.d.x / c.t - v.x, 0, 0}, ForceMode::VelocityChange);
        rb.AddForce({0, (c.d.y + c.t * c.t * g * 0.5f) / c.t - v.y * reduce, 0}, ForceMode::VelocityChange);
        rb.AddForce({0, 0, c.d.z / c.t - v.z}, ForceMode::VelocityChange);
        const double start = Time::fixedTime();
        StepPhysics(start, c.t);
        EXPECT_NEAR(Time::fixedTime() - start, c.t, 1e-4);
        // The bound is tight for stepwise motion. Updating the speed first and then the position
        // would end g * t * h / 2 too low, which for t = 1.5, h = 0.02 and a g of 9.8 is about
        // 0.15.
        EXPECT_LT(glm::distance(rb.transform().position(), target), 0.02f);
        Object::DestroyImmediate(&rb.gameObject());
    }
}

TEST_F(PhysicsTest, ABouncingBodyReportsTheGroundOnceOnBothSides) {
    MakeGround();
    Rigidbody& ball = MakeBall("Ball", {0.0f, 2.0f, 0.0f});
    ball.GetComponent<SphereCollider>()->SetBounciness(0.7f);
    float lowest = 10.0f, highestAfterContact = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        harness.Step();
        const float y = ball.transform().position().y;
        // The first logged contact splits the run in two: heights before it belong to the fall,
        // heights after it to the bounce.
        if (ContactLog::hits.empty()) {
            lowest = std::min(lowest, y);
        } else {
            highestAfterContact = std::max(highestAfterContact, y);
        }
    }
    EXPECT_GT(highestAfterContact, 0.3f) << "the ball should bounce clearly";
    // A second begin for the same pair within the 240 frames would fail these counts.
    EXPECT_EQ(ContactLog::Count("Ball", "Ground"), 1);
    EXPECT_EQ(ContactLog::Count("Ground", "FoodItems"), 1);
    ASSERT_EQ(ContactLog::hits.size(), 2u);
    // The normal points towards the object that reports, so it is +1 in y for the ball and -1 for
    // the ground. Only the ground's entry sees a Rigidbody on the other side, since the ground
    // itself has none.
    for (const Hit& h : ContactLog::hits) {
        EXPECT_EQ(h.otherHasBody, h.self == "Ground") << h.self;
        EXPECT_NEAR(h.normal.y, h.self == "Ball" ? 1.0f : -1.0f, 1e-3f) << h.self;
    }
}

// At 80 units per second and 0.02 s a step the ball moves 1.6 at a time, so its centre goes 0,
// 1.6, 3.2. It overlaps the box only between 2.96 and 3.04 (half thickness 0.01 plus radius 0.03),
// so positions checked step by step miss it.
TEST_F(PhysicsTest, AFastSmallBodyIsStoppedByAThinKinematicBox) {
    struct Case {
        CollisionDetectionMode mode;
        bool caught;
    };
    // The discrete row shows that the setup would tunnel without the sweep.
    for (Case c :
         {Case{CollisionDetectionMode::Continuous, true}, Case{CollisionDetectionMode::Discrete, false}}) {
        SCOPED_TRACE(c.caught ? "continuous" : "discrete");
        ContactLog::hits.clear();
        GameObject& mouth = GameObject::Create("Mouth");
        mouth.SetTag("PlayerMouth");
        mouth.transform().SetPosition({0, 1, 3});
        mouth.AddComponent<BoxCollider>().SetSize({0.4f, 0.3f, 0.02f});
        mouth.AddComponent<Rigidbody>().SetKinematic(true);
        Rigidbody& food = MakeBall("Food", {0, 1, 0}, 0.03f);
        food.SetUseGravity(false);
        food.SetCollisionDetectionMode(c.mode);
        food.SetVelocity({0, 0, 80});
        harness.Step(30);
        EXPECT_EQ(ContactLog::Count("Food", "PlayerMouth"), c.caught ? 1 : 0);
        // One comparison covers both rows: a caught ball must still be in front of the box, a
        // missed one must be beyond it.
        EXPECT_EQ(food.transform().position().z < 3.0f, c.caught);
        Object::DestroyImmediate(&mouth);
        Object::DestroyImmediate(&food.gameObject());
    }
}

TEST_F(PhysicsTest, FastFoodNeverPassesThroughTheThinGround) {
    MakeGround();
    for (float speed : {6.0f, 20.0f, 80.0f}) {
        SCOPED_TRACE(speed);
        ContactLog::hits.clear();
        Rigidbody& food = MakeBall("Food", {0, 1, 0});
        // The collision mode stays at its default here. At speed 80 the ball drops 1.6 in a step
        // but has only 0.9 of free space, so it meets the ground in the middle of the first step.
        food.SetVelocity({0, -speed, 0.3f * speed});
        float lowest = 1.0f;
        for (int frame = 0; frame < 30; ++frame) {
            harness.Step();
            lowest = std::min(lowest, food.transform().position().y);
        }
        EXPECT_EQ(ContactLog::Count("Food", "Ground"), 1);
        EXPECT_GT(lowest, 0.05f) << "sank at most half its radius";
        Object::DestroyImmediate(&food.gameObject());
    }
}

TEST_F(PhysicsTest, AnInstantiatedFoodTemplateWaitsWithoutGravityAndFliesWhenReleased) {
    MakeGround();
    // The callback builds the object's components on the root it is handed. The later count
    // expects the instance to be called "Food", the last part of the registered path.
    Template food = Template::Register("Test/Food", [](GameObject& root) {
        root.SetTag("FoodItems");
        root.AddComponent<SphereCollider>().SetRadius(0.1f);
        root.AddComponent<ContactLog>();
        root.AddComponent<Rigidbody>();
    });
    GameObject* item = Instantiate(food, Vec3(0, 1.5f, 0), Quat(1, 0, 0, 0));
    Rigidbody& rb = *item->GetComponent<Rigidbody>();
    // The body stays dynamic and merely loses gravity, so nothing but the transform may move it.
    // That is why the two position checks below compare exactly.
    rb.SetUseGravity(false);
    item->transform().SetLocalScale(Vec3(0.65f));
    harness.Step(30);
    EXPECT_EQ(item->transform().position(), Vec3(0, 1.5f, 0)) << "floats at its anchor";
    item->transform().SetPosition({0, 1.4f, 0});  // moved by a tween
    item->transform().SetLocalScale(Vec3(1.0f));
    harness.Step(3);
    EXPECT_EQ(item->transform().position(), Vec3(0, 1.4f, 0));
    rb.SetUseGravity(true);
    rb.AddForce({0, 0, 2}, ForceMode::VelocityChange);
    harness.Step(90);
    EXPECT_EQ(ContactLog::Count("Food", "Ground"), 1);
    // The radius must follow the scale back to 1. A body still shaped at scale 0.65 would rest at
    // 0.065, outside the tolerance around 0.1.
    EXPECT_NEAR(item->transform().position().y, 0.1f, 0.02f) << "lands with its full size";
    EXPECT_GT(item->transform().position().z, 0.5f);
}

TEST_F(PhysicsTest, FixedCollidersFollowTheirTransforms) {
    // The mouth is a child of the character: moving the character moves the mouth's collider, also after it
    // stood still long enough for its body to sleep. Its box sits above the mouth's origin.
    GameObject& character = GameObject::Create("Character");
    GameObject& mouth = GameObject::Create("Mouth", &character.transform());
    mouth.SetTag("PlayerMouth");
    mouth.transform().SetLocalPosition({0, 1, 0});
    auto& box = mouth.AddComponent<BoxCollider>();
    box.SetSize({0.5f, 0.1f, 0.5f});
    box.SetCenter({0, 0.5f, 0});
    harness.Step(30);
    // Only the parent is moved, so the mouth's local position is unchanged and the collider has to
    // follow its world position to (5, 1, 0).
    character.transform().SetPosition({5, 0, 0});
    Rigidbody& food = MakeBall("Food", {5, 2.2f, 0});
    harness.Step(90);
    EXPECT_EQ(ContactLog::Count("Food", "PlayerMouth"), 1);
    // The sum is the mouth's height, the box centre's offset, half the box's height and the ball's
    // radius: 1.65 in all.
    EXPECT_NEAR(food.transform().position().y, 1.0f + 0.5f + 0.05f + 0.1f, 0.02f) << "rests on the box's top";
}

TEST_F(PhysicsTest, ABodyFollowsTheScaleOfItsObject) {
    GameObject& slab = GameObject::Create("Slab");
    auto& floor = slab.AddComponent<BoxCollider>();
    floor.SetSize({40, 1, 40});
    // Half the slab's height downwards puts its top at y = 0, so resting heights below equal the
    // half height of the body.
    floor.SetCenter({0, -0.5f, 0});
    Rigidbody& ball = MakeBall("Ball", {0, 0.3f, 0});
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().SetPosition({2, 0.3f, 0});
    crate.AddComponent<BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
    crate.AddComponent<Rigidbody>();
    // The scales go up and down on purpose. Growing from 1 to 2 leaves the ball's centre at 0.1
    // with a radius of 0.2, so it starts sunk into the floor and must be pushed out; shrinking
    // leaves a gap it must fall through.
    for (float scale : {1.0f, 2.0f, 0.5f, 3.0f}) {
        SCOPED_TRACE(scale);
        ball.transform().SetLocalScale(Vec3(scale));
        // Only the height is scaled, which a box can follow: at 3 its half height is 0.2 * 3 =
        // 0.6.
        crate.transform().SetLocalScale({1.0f, scale, 1.0f});
        harness.Step(60);
        EXPECT_NEAR(ball.transform().position().y, 0.1f * scale, 0.02f) << "rests on its scaled radius";
        EXPECT_NEAR(crate.transform().position().y, 0.2f * scale, 0.02f) << "and a box on its scaled height";
    }
}

TEST_F(PhysicsTest, CollidersUnderARigidbodyShapeIt) {
    MakeGround();
    // A crate whose only collider is on a child, 0.5 below the body.
    GameObject& crate = GameObject::Create("Crate");
    crate.SetTag("FoodItems");
    crate.transform().SetPosition({0, 2, 0});
    crate.AddComponent<ContactLog>();
    GameObject& bottom = GameObject::Create("Bottom", &crate.transform());
    bottom.transform().SetLocalPosition({0, -0.5f, 0});
    bottom.AddComponent<BoxCollider>().SetSize({0.4f, 0.2f, 0.4f});
    // Added after the child's collider exists, so the new body has to take over a collider that is
    // already there.
    Rigidbody& rb = crate.AddComponent<Rigidbody>();
    harness.Step(120);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 2u) << "ground and crate; the child has no body of its own";
    // The child sits 0.5 below the crate and its box reaches 0.1 further down, so the crate's
    // origin rests at 0.6.
    EXPECT_NEAR(crate.transform().position().y, 0.6f, 0.02f) << "rests on its child's box";
    // The contact is reported on the object with the Rigidbody, although the touching collider is
    // on its child.
    EXPECT_EQ(ContactLog::Count("Crate", "Ground"), 1);
    // Without the Rigidbody the child's box is a fixed collider of its own, which holds up a ball.
    rb.SetEnabled(false);
    // Taken once the crate has come to rest: the child is then at about 0.1, its top at 0.2 and
    // the ball should settle at 0.3.
    const Vec3 top = bottom.transform().position() + Vec3(0, 0.1f, 0);
    Rigidbody& ball = MakeBall("Ball", top + Vec3(0, 1, 0));
    harness.Step(90);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 3u);
    EXPECT_NEAR(ball.transform().position().y, top.y + 0.1f, 0.02f);
    // The child was given no tag, so this shows that the contact now names the child and not the
    // crate, which is tagged FoodItems.
    EXPECT_EQ(ContactLog::Count("Ball", "Untagged"), 1);
}

TEST_F(PhysicsTest, BodiesLeaveTheWorldAtOnceWhenSwitchedOff) {
    enum class Off { Deactivate, DisableCollider, DestroyImmediate, Destroy };
    for (Off off : {Off::Deactivate, Off::DisableCollider, Off::DestroyImmediate, Off::Destroy}) {
        SCOPED_TRACE(static_cast<int>(off));
        ContactLog::hits.clear();
        GameObject& shelf = GameObject::Create("Shelf");
        shelf.SetTag("Ground");
        shelf.AddComponent<BoxCollider>().SetSize({2, 0.1f, 2});
        Rigidbody& ball = MakeBall("Ball", {0, 1, 0});
        harness.Step(10);  // falling, not yet there
        // Guards the setup: the shelf must still be in the world, or its absence afterwards would
        // prove nothing.
        ASSERT_EQ(PhysicsWorld::Get().bodyCount(), 2u);
        switch (off) {
            case Off::Deactivate:
                shelf.SetActive(false);
                break;
            case Off::DisableCollider:
                shelf.GetComponent<BoxCollider>()->SetEnabled(false);
                break;
            case Off::DestroyImmediate:
                Object::DestroyImmediate(&shelf);
                break;
            case Off::Destroy:
                Object::Destroy(&shelf);
                break;
        }
        // Destroy is left out because it is deferred, so the body may still be counted until
        // frames have run. The missing contact and the ball's fall are checked for it as well.
        if (off != Off::Destroy) {
            EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1u);
        }
        harness.Step(60);
        EXPECT_TRUE(ContactLog::hits.empty());
        EXPECT_LT(ball.transform().position().y, -1.0f);
        if (off == Off::DisableCollider) {
            // Switched on again, the shelf catches the next ball.
            shelf.GetComponent<BoxCollider>()->SetEnabled(true);
            // A second name keeps this count apart from the first ball, which is still falling
            // below the shelf.
            Rigidbody& next = MakeBall("Ball2", {0, 1, 0});
            harness.Step(60);
            EXPECT_EQ(ContactLog::Count("Ball2", "Ground"), 1);
            Object::DestroyImmediate(&next.gameObject());
        }
        Object::DestroyImmediate(&ball.gameObject());
        // Two of the cases have already destroyed the shelf, and the reference must not be used
        // again there.
        if (off != Off::DestroyImmediate && off != Off::Destroy) Object::DestroyImmediate(&shelf);
        harness.Step();
    }
}

// Eaten food is destroyed in its first contact and reports nothing after that.
class EatOnContact : public Component {
  protected:
    void OnCollisionEnter(const Collision& c) override {
        if (c.tag == "PlayerMouth") Destroy(&gameObject());
    }
};

TEST_F(PhysicsTest, AnObjectDestroyedInItsContactHandlerReportsNoMoreContacts) {
    MakeGround();
    GameObject& mouth = GameObject::Create("Mouth");
    mouth.SetTag("PlayerMouth");
    mouth.transform().SetPosition({0, 0.3f, 0});
    mouth.AddComponent<BoxCollider>().SetSize({1, 0.2f, 1});
    mouth.AddComponent<ContactLog>();
    Rigidbody& food = MakeBall("Food", {0, 0.3f, 0});  // starts inside the mouth and the ground's reach
    // Moved before the first step. The ball now spans 0.05 to 0.25, so it overlaps the mouth box,
    // which begins at 0.2, and hangs 0.05 above the ground. Were it to live on, it would reach the
    // ground within the 30 frames.
    food.transform().SetPosition({0, 0.15f, 0});
    food.gameObject().AddComponent<EatOnContact>();
    // A Ref turns false when its object is destroyed, so it can be tested afterwards, unlike the
    // plain reference food.
    Ref<GameObject> foodObject(&food.gameObject());
    harness.Step(30);
    EXPECT_FALSE(foodObject);
    EXPECT_EQ(ContactLog::Count("Food", "PlayerMouth"), 1);
    EXPECT_EQ(ContactLog::Count("Food", "Ground"), 0);
    EXPECT_EQ(ContactLog::Count("Ground", "FoodItems"), 0);
}

TEST_F(PhysicsTest, FaultyMeshesAreRefusedNotFollowed) {
    // Two triangles point past the vertices; the good quad still holds a ball up.
    GameObject& ground = GameObject::Create("Ground");
    ground.SetTag("Ground");
    // Thirteen indices make four triangles and one left over. The triangles with 9 and -1 are
    // dropped and so is the odd last index, which leaves the six of the quad.
    ground.AddComponent<MeshCollider>().SetTriangles({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                     {0, 2, 1, 0, 3, 2, 0, 1, 9, -1, 2, 3, 1});
    EXPECT_EQ(ground.GetComponent<MeshCollider>()->indices().size(), 6u);
    EXPECT_TRUE(harness.Logged("2 triangles with indices outside the 4 vertices were dropped"));
    Rigidbody& ball = MakeBall("Ball", {1, 1, 1});
    // A mesh cannot shape a moving body: it is left out, with an error line.
    GameObject& rock = GameObject::Create("Rock");
    rock.transform().SetPosition({3, 1, 3});
    rock.AddComponent<MeshCollider>().SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1});
    rock.AddComponent<Rigidbody>();
    harness.Step(60);
    EXPECT_NEAR(ball.transform().position().y, 0.1f, 0.02f);
    EXPECT_LT(rock.transform().position().y, 0.0f) << "falls through: it has no shape";
    EXPECT_TRUE(harness.Logged("MeshCollider on 'Rock' ignored"));
}

TEST_F(PhysicsTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float atOnce, afterSteps;  // velocity along z
    };
    // Mass 2, push of 4 along z; forces last one step of 0.02 s.
    const Case cases[] = {{ForceMode::Force, 0.0f, 0.04f},
                          {ForceMode::Acceleration, 0.0f, 0.08f},
                          {ForceMode::Impulse, 2.0f, 2.0f},
                          {ForceMode::VelocityChange, 4.0f, 4.0f}};
    // Force gives 4 / 2 * 0.02 = 0.04 and acceleration 4 * 0.02 = 0.08, both only once a step has
    // run. Impulse gives 4 / 2 = 2 and velocity change 4, both readable straight after the call.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& rb = MakeBall("Body", {0, 5, 0});
        rb.SetMass(2.0f);
        rb.SetUseGravity(false);
        rb.AddForce({0, 0, 4}, c.mode);
        EXPECT_NEAR(rb.velocity().z, c.atOnce, 1e-5f);
        // Running more than one step shows that a force is used up by the first; if it stayed, the
        // speed would keep growing.
        harness.Step(6);  // at least two physics steps
        EXPECT_NEAR(rb.velocity().z, c.afterSteps, 1e-5f);
        EXPECT_EQ(rb.velocity().y, 0.0f);
        Object::DestroyImmediate(&rb.gameObject());
    }
    // A spin from the default force mode is capped at the body's maximum.
    Rigidbody& rb = MakeBall("Spinner", {0, 5, 0});
    rb.SetUseGravity(false);
    // A solid sphere of radius 0.1 has an inertia of 0.004 times its mass, so at mass 1 this
    // torque would give 250 radians per second in one step of 0.02 s.
    rb.AddTorque({0, 50, 0});
    harness.Step(3);
    const float spin = glm::length(rb.angularVelocity());
    EXPECT_LE(spin, rb.maxAngularVelocity());
    // The lower bound shows that the spin is cut down to the maximum and not thrown away.
    EXPECT_GT(spin, 0.99f * rb.maxAngularVelocity());
    // Kinematic bodies ignore pushes.
    rb.SetKinematic(true);
    rb.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(rb.velocity().x, 0.0f);
}

// Uses no fixture, because each run needs a new harness of its own, and the first is gone before
// the second begins.
TEST(PhysicsReplay, TheSameSceneReplaysExactly) {
    auto run = [] {
        Harness harness;
        MakeGround();
        std::vector<Rigidbody*> balls;
        for (int i = 0; i < 6; ++i) {
            // Neighbours are more than 0.25 apart and have a diameter of 0.2, so none overlap at
            // the start. The small sideways shifts tip the column, so the result also depends on
            // how balls hit each other.
            balls.push_back(&MakeBall("Ball", {0.05f * i, 1.0f + 0.25f * i, 0.02f * i}));
            balls.back()->GetComponent<SphereCollider>()->SetBounciness(0.4f);
        }
        harness.Step(120);
        // Positions are copied out while the harness still exists; the body pointers are not used
        // beyond this run.
        std::vector<Vec3> out;
        for (Rigidbody* b : balls) out.push_back(b->transform().position());
        return out;
    };
    // The comparison is exact, without a tolerance, so a difference in the last bit of one
    // coordinate fails it.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine
