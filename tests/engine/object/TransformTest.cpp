/*
 * Checks the rotation helpers and the way transforms combine along a parent chain. The Math test
 * works on bare values; the others start a Harness and build small trees, then change a node and
 * read the world pose or active state of a node below it. Expected values are either worked out by
 * hand or recomputed from local values, so that they do not lean on the getters under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/object/GameObject.h"
#include "support/Harness.h"

namespace {

using namespace engine;
using testing_support::Harness;

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerRoundTripsAndMatchesAxes) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 180, 0}, {10, 20, 30}, {350, 45, 270}, {89, 10, 0}};
    for (Vec3 e : cases) {
        Vec3 back = QuatToEuler(EulerToQuat(e));
        // Compare rotations, not angle triples, near the poles.
        Quat a = EulerToQuat(e), b = EulerToQuat(back);
        // q and -q are the same rotation, so the absolute value of the dot product is what must be
        // close to 1.
        EXPECT_GT(std::abs(glm::dot(a, b)), 0.99999f) << e.x << "," << e.y << "," << e.z;
    }
    // Angles come back in the range from 0 up to 360: -90 is returned as 270.
    ExpectNear(QuatToEuler(EulerToQuat({0, -90, 0})), {0, 270, 0});
    // Yaw +90 turns forward (+Z) to right (+X); pitch +90 turns forward down.
    ExpectNear(EulerToQuat({0, 90, 0}) * kForward, kRight);
    ExpectNear(EulerToQuat({90, 0, 0}) * kForward, {0, -1, 0});
    ExpectNear(LookRotation({1, 0, 0}) * kForward, kRight);
    ExpectNear(LookRotation({0, 1, 0}) * kForward, kUp);  // straight up still gives a rotation
}

TEST(TransformTest, HierarchyComposesAndReparentingKeepsTheWorldPose) {
    Harness harness{{.scene = "EngineTest"}};
    Transform& parent = GameObject::Create("Parent").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("Child", &parent).transform();
    child.SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the yaw to (2, 0, 0), then
    // moved by the parent's (10, 0, 0) to give (12, 0, 0).
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), kRight);
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});

    parent.SetPosition({0, 5, 0});  // children follow their parent
    ExpectNear(child.position(), {2, 5, 0});

    // By default the world pose is kept and the local values are rewritten: with no parent left to
    // supply the factor 2, the local scale itself becomes 2.
    child.SetParent(nullptr);
    EXPECT_EQ(child.parent(), nullptr);
    ExpectNear(child.position(), {2, 5, 0});
    ExpectNear(child.localScale(), {2, 2, 2});
    ExpectNear(child.forward(), kRight);

    // With false the local values are kept instead, so (2, 5, 0) is now read relative to the
    // parent and the world pose changes.
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {2, 5, 0});
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_EQ(parent.GetChild(0), &child);
    EXPECT_TRUE(child.IsChildOf(parent));
    EXPECT_EQ(&child.root(), &parent);

    child.Translate({1, 0, 0});
    parent.SetParent(&child);  // would make a loop: refused
    EXPECT_EQ(parent.parent(), nullptr);
}

// World rotation and scale are kept between reads: each change above a node must reach it, also one made
// after the node was read, deep down, or by a move to another parent.
TEST(TransformTest, WorldRotationAndScaleFollowEveryChangeAbove) {
    Harness harness{{.scene = "EngineTest"}};
    Transform& top = GameObject::Create("Top").transform();
    Transform& middle = GameObject::Create("Middle", &top).transform();
    Transform& leaf = GameObject::Create("Leaf", &middle).transform();
    Transform& other = GameObject::Create("Other").transform();
    other.SetEulerAngles({0, 0, 90});
    other.SetLocalScale({1, 5, 1});
    leaf.SetLocalEulerAngles({90, 0, 0});
    // Recomputes the leaf's world values by walking up to the root: each ancestor's rotation is
    // multiplied on the left, and scales are multiplied axis by axis. lossyScale is thus expected
    // to ignore how rotation would skew a scale.
    auto expectWorld = [&](const char* after) {
        // Worked out from the local values alone.
        Quat rotation(1, 0, 0, 0);
        Vec3 scale(1.0f);
        for (const Transform* t = &leaf; t; t = t->parent()) {
            rotation = t->localRotation() * rotation;
            scale *= t->localScale();
        }
        EXPECT_GT(std::abs(glm::dot(leaf.rotation(), rotation)), 0.99999f) << after;
        ExpectNear(leaf.lossyScale(), scale);
        ExpectNear(leaf.forward(), rotation * kForward);
    };
    // The changes build on one another, so their order matters: turning Other reaches the leaf
    // only because Middle was moved under it one step earlier. After the last change the leaf has
    // no parent, and its local values alone must give the world values.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"the top turned",
         [&] {
             top.SetEulerAngles({0, 90, 0});
         }},
        {"the middle turned",
         [&] {
             middle.SetLocalEulerAngles({0, 0, 45});
         }},
        {"the top scaled",
         [&] {
             top.SetLocalScale({2, 3, 4});
         }},
        {"the middle scaled",
         [&] {
             middle.SetLocalScale({0.5f, 1, 1});
         }},
        {"the leaf turned itself",
         [&] {
             leaf.Rotate({0, 30, 0});
         }},
        {"the middle moved under another", [&] { middle.SetParent(&other, false); }},
        {"the other turned",
         [&] {
             other.SetRotation(EulerToQuat({10, 20, 30}));
         }},
        {"the leaf moved up, keeping its pose", [&] { leaf.SetParent(nullptr); }},
    };
    for (const auto& [after, change] : changes) {
        (void)leaf.rotation();  // read first, so that a stale value would show
        (void)leaf.lossyScale();
        change();
        expectWorld(after);
    }
}

TEST(TransformTest, ReparentingUnderInactiveParentDeactivates) {
    Harness harness{{.scene = "EngineTest"}};
    GameObject& off = GameObject::Create("Off");
    off.SetActive(false);
    GameObject& mover = GameObject::Create("Mover");
    EXPECT_TRUE(mover.activeInHierarchy());
    // The mover's own flag is untouched by either move; reparenting recomputes its state from the
    // new parent, which is why it comes back on without a SetActive call.
    mover.transform().SetParent(&off.transform());
    EXPECT_FALSE(mover.activeInHierarchy());
    mover.transform().SetParent(nullptr);
    EXPECT_TRUE(mover.activeInHierarchy());
}

}  // namespace
