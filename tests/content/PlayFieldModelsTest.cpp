/*
 * Builds the character, the foods, the sceneries and the effects from code into a test scene and
 * measures the result: parts, materials, colliders and world-space extents. Walk goes through a
 * built tree, Renderers and Colliders collect from it, and WorldBox turns a renderer's vertices
 * into a box in world space, so most checks look at the geometry itself rather than at numbers in
 * the builders. Root gives a model the object it is built under, and a Harness has to exist before
 * that. The last two tests also step the harness, to see which animations run, stop and reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "content/BeachScenery.h"
#include "content/EffectModels.h"
#include "content/FoodModels.h"
#include "content/GardenScenery.h"
#include "content/GrumpelModel.h"
#include "content/KitchenScenery.h"
#include "content/PlayField.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Texture2D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Visits the object itself before its children, to any depth, and does not ask whether an object
// is active. Hidden parts such as MoveAlert are therefore visited too.
void Walk(const Transform& t, const std::function<void(const Transform&)>& visit) {
    visit(t);
    for (const Transform* child : t.children()) Walk(*child, visit);
}

// Takes disabled renderers as well, so a caller that wants only what is drawn must test enabled()
// itself. The pointers belong to the scene's objects and are good only while those exist.
std::vector<MeshRenderer*> Renderers(const Transform& root) {
    std::vector<MeshRenderer*> out;
    Walk(root, [&](const Transform& t) {
        for (auto* r : t.gameObject().GetComponents<MeshRenderer>()) out.push_back(r);
    });
    return out;
}

// Includes the root's own colliders, since Walk starts there.
int Colliders(const Transform& root) {
    int n = 0;
    Walk(root,
         [&](const Transform& t) { n += static_cast<int>(t.gameObject().GetComponents<Collider>().size()); });
    return n;
}

// Lowest and highest corner of a renderer's mesh in world space.
struct Box {
    // Starts inside out, so the first point replaces both corners, and merging another box into an
    // untouched one gives that other box. It takes lowest() because min() of a float is the
    // smallest positive value, which would be wrong for points below zero. A mesh without vertices
    // leaves the box inside out.
    Vec3 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
};
// Transforms every vertex instead of the corners of a local box, so a turned part still gets a
// tight box. The 1 in Vec4(v, 1) makes the matrix's translation count.
Box WorldBox(const MeshRenderer& r) {
    Box box;
    const Mat4& m = r.transform().localToWorldMatrix();
    for (const Vec3& v : r.mesh->vertices()) {
        const Vec3 w{m * Vec4(v, 1)};
        box.min = glm::min(box.min, w);
        box.max = glm::max(box.max, w);
    }
    return box;
}

Transform& Root(const char* name, Vec3 at = Vec3{0.0f}) {
    auto& root = GameObject::Create(name);
    root.transform().SetPosition(at);
    return root.transform();
}

}  // namespace

TEST(GrumpelModel, HasTheRigPartsAFaceOfItsOwnAndAHiddenAlertButNoColliders) {
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    Transform& root = Root("GrumpelMate", {0, 0, 2});
    const content::GrumpelParts parts = content::BuildGrumpelModel(root);

    // The parent check demands that each part hangs directly under the root, not somewhere deeper
    // in the tree.
    for (const char* name : {"Body", "Head", "LegL", "LegR", "ArmL", "ArmR", "MoveAlert"}) {
        const Transform* child = root.Find(name);
        ASSERT_NE(child, nullptr) << name;
        EXPECT_EQ(child->parent(), &root) << name;
    }
    EXPECT_EQ(parts.head, &root.Find("Head")->gameObject());
    EXPECT_EQ(parts.face, &root.Find("Head/Face")->gameObject());
    EXPECT_EQ(parts.alert, &root.Find("MoveAlert")->gameObject());
    EXPECT_FALSE(parts.alert->activeSelf());
    EXPECT_EQ(Colliders(root), 0);

    // The face's material is its own: retinting it (the angry face) changes nothing else.
    auto* face = parts.face->GetComponent<MeshRenderer>();
    ASSERT_NE(face, nullptr);
    for (MeshRenderer* r : Renderers(root))
        if (r != face) {
            // Compares the material objects, not their colours: another part may look the same as
            // the face but may not share its material.
            EXPECT_NE(r->sharedMaterial, face->sharedMaterial) << r->gameObject().name();
        }
    // The cast gives null when the main texture is missing or is of another kind, so the width is
    // read only from a real picture.
    auto picture = std::dynamic_pointer_cast<Texture2D>(face->sharedMaterial->mainTexture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 256);
}

// The camera stands at negative z and looks towards the character, which is off centre at x 0.7.
// Screen order is therefore judged through the camera, while the mouth is measured in the root's
// own space, where that offset drops out.
TEST(GrumpelModel, FacePictureReadsUprightAndUnmirroredFromTheGameCameraWithTheMouthAtTheMouth) {
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    auto& eye = GameObject::Create("Camera");
    eye.transform().SetPosition({0, 2.6f, -5.5f});
    eye.transform().LookAt({0, 1.2f, 2.0f});
    auto& camera = eye.AddComponent<Camera>();
    Transform& root = Root("GrumpelMate", {0.7f, 0, 2});
    const content::GrumpelParts parts = content::BuildGrumpelModel(root);

    const auto& mesh = *parts.face->GetComponent<MeshRenderer>()->mesh;
    const Transform& face = parts.face->transform();
    const Transform& head = parts.head->transform();
    // Between any two points of the picture, the one further right (u) is further right on the screen
    // and the one higher (v) is higher on the screen.
    const auto& uv = mesh.uv();
    const auto& vertices = mesh.vertices();
    // Indices into uv and vertices, which run in parallel. All start at vertex 0, and the loop
    // moves each one to the vertex that is most extreme in its direction, or for the mouth nearest
    // to (0.5, 0.3).
    std::size_t left = 0, right = 0, bottom = 0, top = 0, mouth = 0;
    for (std::size_t i = 0; i < uv.size(); ++i) {
        if (uv[i].x < uv[left].x) left = i;
        if (uv[i].x > uv[right].x) right = i;
        if (uv[i].y < uv[bottom].y) bottom = i;
        if (uv[i].y > uv[top].y) top = i;
        if (glm::distance(uv[i], Vec2{0.5f, 0.3f}) < glm::distance(uv[mouth], Vec2{0.5f, 0.3f})) mouth = i;
        // On the head's front, just outside the ball, so the head never hides it.
        const Vec3 local = head.InverseTransformPoint(face.TransformPoint(vertices[i]));
        // Each vertex goes from the face's space through world space into the head's, so an offset
        // or scale of the face object is counted. Negative z is the side towards the camera.
        EXPECT_GT(glm::length(local), content::GrumpelGeometry::kHeadRadius);
        EXPECT_LT(local.z, 0.0f);
    }
    auto onScreen = [&](std::size_t i) {
        return camera.WorldToViewportPoint(face.TransformPoint(vertices[i]));
    };
    // The mesh must show over nine tenths of the picture each way. That also keeps the compared
    // vertices well apart, so the screen comparisons below mean something.
    EXPECT_GT(uv[right].x - uv[left].x, 0.9f);
    EXPECT_GT(uv[top].y - uv[bottom].y, 0.9f);
    EXPECT_GT(onScreen(right).x, onScreen(left).x);
    EXPECT_GT(onScreen(top).y, onScreen(bottom).y);

    // The picture's mouth (30 % up) is the character's mouth: above the root's origin at 1.5 m.
    const Vec3 at = root.InverseTransformPoint(face.TransformPoint(vertices[mouth]));
    EXPECT_NEAR(at.x, 0.0f, 0.02f);
    EXPECT_NEAR(at.y, 1.5f, 0.02f);
    // Positive z leads away from the camera, so the mouth lies up to 8 cm behind the root's plane.
    EXPECT_GT(at.z, 0.0f);
    EXPECT_LT(at.z, 0.08f);
}

// The items stand away from the origin, at (3, 1, -2), so a part placed in world space instead of
// relative to its item would be far outside the limit.
TEST(FoodModels, EveryKindFitsTheItemsBallAndUnknownKindsGetABall) {
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    struct Case {
        const char* key;
        // The least number of renderers the kind must be built from.
        int minParts;
    } cases[] = {{"Apple", 3},  {"Burger", 5},  {"Donut", 3}, {"Pizza", 4},
                 {"Banana", 2}, {"Cupcake", 4}, {"Kale", 1}};
    std::set<std::vector<std::uint32_t>> looks;  // the colours of each kind, to tell them apart
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Transform& item = Root(c.key, {3, 1, -2});
        content::BuildFoodModel(c.key, item);
        const auto renderers = Renderers(item);
        EXPECT_GE(static_cast<int>(renderers.size()), c.minParts);
        std::vector<std::uint32_t> colours;
        for (MeshRenderer* r : renderers) {
            const Mat4& m = r->transform().localToWorldMatrix();
            float farthest = 0;
            for (const Vec3& v : r->mesh->vertices())
                farthest = std::max(farthest, glm::distance(Vec3(m * Vec4(v, 1)), item.position()));
            // Uses the distance of the farthest vertex from the item's centre, so the limit is a
            // ball of radius 0.17 and holds however the item is turned.
            EXPECT_LE(farthest, 0.17f) << r->gameObject().name();
            const Color32 colour = r->sharedMaterial->color();
            // Packs the colour into one number, red highest, leaving out alpha: (255, 128, 0)
            // becomes 0xFF8000.
            colours.push_back((std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b);
        }
        // Sorted, so the order in which parts are built makes no difference. Repeated colours stay
        // in the list, so two kinds with the same colours in different amounts still count as
        // different.
        std::sort(colours.begin(), colours.end());
        EXPECT_TRUE(looks.insert(colours).second) << "looks like another kind";
        EXPECT_EQ(Colliders(item), 0);
    }
}

// Every world's scenery leaves the play to the play field and costs no more to draw than the garden's.
TEST(WorldScenery, KeepsTheLaneAndTheForegroundOpenAndStaysAsLightAsTheGarden) {
    struct World {
        const char* name;
        void (*build)(Transform&);
    } worlds[] = {{"Garden", content::BuildGardenScenery},
                  {"Beach", content::BuildBeachScenery},
                  {"Kitchen", content::BuildKitchenScenery}};
    // Zero until the first pass sets it, so the garden must stay first in the list: later worlds
    // are held to its count. For the garden itself only the fixed limit of 40000 can fail.
    std::size_t gardenTriangles = 0;
    for (const World& world : worlds) {
        SCOPED_TRACE(world.name);
        testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
        Transform& root = Root(world.name);
        world.build(root);
        EXPECT_EQ(Colliders(root), 0);
        EXPECT_NE(Light::sun(), nullptr);

        // What is drawn: the still parts merged into a few batches, the moving ones apart.
        std::size_t triangles = 0, draws = 0;
        for (MeshRenderer* r : Renderers(root)) {
            // Disabled renderers cost nothing to draw and are left out here. The loop below
            // includes them, because it asks where parts stand.
            if (!r->enabled()) continue;
            // Three indices make one triangle: 36 indices count as 12.
            triangles += r->mesh->triangles().size() / 3;
            ++draws;
        }
        EXPECT_LT(draws, 40u);
        // Where the parts stand (each batch spans the whole scenery).
        for (MeshRenderer* r : Renderers(root)) {
            if (r->mesh->name == "StaticBatch") continue;
            const Box b = WorldBox(*r);
            // Edges that only touch do not overlap: a part from x 3 to 5 is outside a lane that
            // ends at 3, since 3 < 3 is false.
            auto overlaps = [&](float x0, float x1, float z0, float z1) {
                return b.max.x > x0 && b.min.x < x1 && b.max.z > z0 && b.min.z < z1;
            };
            // The character's lane holds nothing but the floor; the food's path nothing above the flowers.
            if (overlaps(-3, 3, 1, 4.5f)) {
                // Only the top of the box is tested, so something hanging high above the lane
                // fails as well.
                EXPECT_LE(b.max.y, 0.05f) << r->gameObject().name();
            }
            if (overlaps(-2.5f, 2.5f, -5, 0)) {
                EXPECT_LE(b.max.y, 0.3f) << r->gameObject().name();
            }
        }
        if (!gardenTriangles) gardenTriangles = triangles;
        EXPECT_LE(triangles, gardenTriangles) << "triangles drawn";
        EXPECT_LT(triangles, 40000u);

        // A sky backdrop reaches past both sides of the widest window the game is played in (21:9).
        auto& eye = GameObject::Create("Camera");
        eye.transform().SetPosition(content::playfield::kCameraPosition);
        eye.transform().LookAt(content::playfield::kCameraLooksAt);
        auto& camera = eye.AddComponent<Camera>();
        camera.fieldOfView = content::playfield::kCameraFieldOfView;
        camera.targetTexture = RenderTexture::Create(2100, 900);
        for (MeshRenderer* r : Renderers(root)) {
            if (r->gameObject().name() != "Sky") continue;
            const Box b = WorldBox(*r);
            for (float y : {b.min.y, b.max.y}) {
                // Viewport x runs from 0 at the left edge to 1 at the right, so values beyond
                // these are outside the window. Bottom and top are both tried, since a tilted
                // camera sees them at different depths.
                EXPECT_LT(camera.WorldToViewportPoint({b.min.x, y, b.max.z}).x, 0.0f) << "left, at " << y;
                EXPECT_GT(camera.WorldToViewportPoint({b.max.x, y, b.max.z}).x, 1.0f) << "right, at " << y;
            }
        }
    }
}

TEST(EffectModels, FreezeAndWhirlwindSitOnTheCharacterAndMoveOnlyWithGameTime) {
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    Transform& root = Root("GrumpelMate", {0, 0, 2});
    content::BuildGrumpelModel(root);
    auto& freeze = GameObject::Create("FreezEffect", &root);
    auto& whirl = GameObject::Create("WhirlwindEffect", &root);
    content::BuildFreezeEffect(freeze.transform());
    content::BuildWhirlwindEffect(whirl.transform());
    EXPECT_EQ(Colliders(root), 0);

    // The ice holds the whole character; the swirl stands in front of the face.
    Box ice, character;
    // Joins the boxes of all ice parts into one by keeping the outermost corners.
    for (MeshRenderer* r : Renderers(freeze.transform())) {
        const Box b = WorldBox(*r);
        ice.min = glm::min(ice.min, b.min);
        ice.max = glm::max(ice.max, b.max);
    }
    // Names the body parts one by one because the effects hang under the same root:
    // Renderers(root) would put the ice into the character's own box.
    for (const char* part : {"Body", "Head", "LegL", "ArmL", "ArmR"})
        for (MeshRenderer* r : Renderers(*root.Find(part))) {
            const Box b = WorldBox(*r);
            character.min = glm::min(character.min, b.min);
            character.max = glm::max(character.max, b.max);
        }
    // The bottom has 1 cm of slack, so ice that starts level with the feet passes. With feet at 0,
    // an ice bottom at 0.005 is still below 0.01. The sides have no slack.
    EXPECT_TRUE(glm::all(glm::lessThan(ice.min, character.min + Vec3{0, 0.01f, 0})));
    EXPECT_TRUE(glm::all(glm::greaterThan(ice.max, character.max)));
    for (MeshRenderer* r : Renderers(whirl.transform())) EXPECT_LT(WorldBox(*r).max.z, 2.02f);

    const Transform& swirl = *whirl.transform().Find("Whirl");
    const Quat before = swirl.localRotation();
    // With the time scale at 0 the steps still run but game time stands still, so a swirl driven
    // by anything else, such as a frame count, would turn here and fail.
    engine::Time::SetTimeScale(0);
    harness.Step(10);
    EXPECT_EQ(swirl.localRotation(), before);
    engine::Time::SetTimeScale(1);
    harness.Step(10);
    EXPECT_NE(swirl.localRotation(), before);
}

TEST(VisualMotion, AHiddenSignIsBackInItsPlaceWhenShownAgain) {
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    Transform& root = Root("GrumpelMate");
    auto* alert = content::BuildGrumpelModel(root).alert;
    const Transform& sign = *alert->transform().Find("Sign");
    // Copies taken before the sign is first shown, so its motion cannot change them.
    const Vec3 place = sign.localPosition(), size = sign.localScale();
    alert->SetActive(true);
    // The number of steps must leave the sign away from its resting place, or the check below
    // fails although the motion works.
    harness.Step(17);
    EXPECT_NE(sign.localPosition(), place);
    alert->SetActive(false);
    // No step runs between hiding and this check, so the reset must happen within SetActive(false)
    // itself.
    EXPECT_EQ(sign.localPosition(), place);
    EXPECT_EQ(sign.localScale(), size);
}
