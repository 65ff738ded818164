/*
 * Tests how meshes are built and validated, and how a camera's view becomes a list of draws. The
 * builder tests need no scene: they recompute each triangle's facing from its corners and compare
 * it with the stored normals. The scene tests set up a Harness first, then place objects and call
 * Renderer::BuildDrawList directly, so they judge culling, order and choice of mesh from the
 * list's contents rather than from pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/gfx/Camera.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Primitive.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Shader.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "support/Harness.h"

using namespace engine;

TEST(MeshBuilder, ShapesHaveTheirSizeUnitNormalsAndOutwardFrontFaces) {
    struct Case {
        const char* name;
        // Each shape is built inside the loop, after its name is put on the trace, so a failure
        // while building is reported under the right case.
        std::function<std::shared_ptr<Mesh>()> make;
        // Expected extent of the bounds, which is zero along the thin axis of a flat shape.
        Vec3 size;
    } cases[] = {
        {"box",
         [] {
             return MeshBuilder::Box({1, 2, 3});
         },
         {1, 2, 3}},
        {"rounded box",
         [] {
             return MeshBuilder::RoundedBox({2, 1, 1}, 0.25f);
         },
         {2, 1, 1}},
        {"sphere", [] { return MeshBuilder::Sphere(0.5f); }, {1, 1, 1}},
        {"capsule", [] { return MeshBuilder::Capsule(0.5f, 2.0f); }, {1, 2, 1}},
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f); }, {1, 2, 1}},
        {"plane",
         [] {
             return MeshBuilder::Plane({10, 4});
         },
         {10, 0, 4}},
        {"quad",
         [] {
             return MeshBuilder::Quad({1, 1});
         },
         {1, 1, 0}},
        {"frustum", [] { return MeshBuilder().AddFrustum(0.5f, 0.25f, 2.0f).Build(); }, {1, 2, 1}},
        {"cone", [] { return MeshBuilder().AddFrustum(0.3f, 0.0f, 1.0f).Build(); }, {0.6f, 1, 0.6f}},
        {"placed sphere",
         [] {
             // Scale 2 with an expected size of 2 pins the default sphere at 1 across. Lifting it
             // by 3 must not change its size, but it does move the centre that the outward check
             // measures from.
             return MeshBuilder().Place({0, 3, 0}, Quat{1, 0, 0, 0}, Vec3{2}).AddSphere().Build();
         },
         {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        // Without this, an empty mesh would pass the winding check below, since there would be no
        // triangle to count as wrong.
        ASSERT_GT(mesh->triangles().size(), 0u);
        const Vec3 size = mesh->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->triangles();
        // Counted rather than asserted per triangle, so a shape wound the wrong way gives one
        // failure with a total instead of hundreds.
        int wrong = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // A triangle squeezed to a line or point has a zero cross product. Its dot product
            // would be 0 and the test below would count it as wrong.
            if (glm::length(face) < 1e-9f) continue;  // poles of round shapes
            // Clockwise from the front: the face's cross product agrees with its normals and points away
            // from the shape's centre.
            if (glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0) ++wrong;
            // Flat shapes are left out because their centre lies in their own plane, so the sign
            // of this product would be rounding noise. The test suits only shapes whose whole
            // surface faces away from the centre.
            if (c.size.y > 0 && c.size.z > 0 && glm::dot(face, v[t[i]] - mesh->bounds().center) < 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        for (const Vec3& normal : n) ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f);
    }
    // The quad faces a camera looking along +Z.
    EXPECT_NEAR(MeshBuilder::Quad()->normals()[0].z, -1.0f, 1e-6f);
}

// Kept apart from the table above because the inner side of a torus rightly faces its centre, so
// only agreement with the normals can be asked. No thin triangles are skipped here: a zero-area
// one fails the strict comparison.
TEST(MeshBuilder, TorusAndFreeSurfacesFaceWhereTheirNormalsPoint) {
    auto torus = MeshBuilder().AddTorus(0.5f, 0.1f).Build();
    // Ring radius 0.5 plus tube radius 0.1 reaches 0.6 to either side, so 1.2 across; the height
    // is the tube alone, 2 * 0.1.
    EXPECT_NEAR(torus->bounds().size().x, 1.2f, 1e-3f);
    EXPECT_NEAR(torus->bounds().size().y, 0.2f, 1e-3f);
    // A strip given in either order of its corners ends up facing the camera that its normals face.
    auto strip = MeshBuilder()
                     .AddSurface(2, 1,
                                 [](float u, float v) {
                                     return SurfacePoint{{v, u, 0}, {0, 0, -1}, {u, v}};
                                 })
                     .Build();
    for (const auto& mesh : {torus, strip}) {
        const auto& p = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->triangles();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vec3 face = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
            ASSERT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0)
                << mesh->name << " triangle " << i;
        }
    }
    // 2 by 1 cells, two triangles each, three indices per triangle: 2 * 2 * 3 = 12.
    EXPECT_EQ(strip->triangles().size(), 12u);
}

TEST(Mesh, RefusesTrianglesPastItsVertices) {
    Mesh mesh;
    // Index 2 needs a third vertex and only two are given.
    EXPECT_FALSE(mesh.SetGeometry({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
    // All indices are in range here, but two of them do not make a whole triangle.
    EXPECT_FALSE(mesh.SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}));
    EXPECT_TRUE(mesh.SetGeometry({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2}));
    // The edges from the first corner are (0, 1, 0) and (1, 0, 0); their cross product is (0, 0,
    // -1), hence a normal along -Z.
    EXPECT_NEAR(mesh.normals()[0].z, -1.0f, 1e-6f);  // computed when not given
}

TEST(DrawList, HoldsVisibleRenderersOpaqueNearToFarByMaterialThenBlendedFarToNear) {
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    auto& camObject = GameObject::Create("Camera");
    camObject.transform().SetPosition({0, 0, -10});
    auto& camera = camObject.AddComponent<Camera>();

    auto mesh = MeshBuilder::Box();
    auto red = Material::Create("Toon/Lit"), blue = Material::Create("Unlit/Texture");
    auto glass = Material::Create("Toon/Lit");
    // Glass uses the same shader as red; the alpha of 0.5 is what sends it to the blended list.
    glass->SetColor({1, 1, 1, 0.5f});
    auto place = [&](const char* name, Vec3 at, std::shared_ptr<Material> m) -> MeshRenderer& {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        return go.AddComponent<MeshRenderer>(mesh, std::move(m));
    };
    place("near glass", {0, 0, 0}, glass);
    place("far glass", {0, 0, 20}, glass);
    place("red", {1, 0, 0}, red);
    place("blue", {-1, 0, 0}, blue);
    place("red 2", {0, 1, 5}, red);
    place("far", {0, 0, 60}, blue);
    place("behind", {0, 0, -30}, red);
    place("off to the side", {500, 0, 0}, red);
    auto& hidden = place("hidden", {0, 0, 3}, red);
    hidden.SetEnabled(false);

    DrawList list;
    Renderer::BuildDrawList(camera, list);
    // Only "behind" and "off to the side" count as culled. The disabled renderer is in neither the
    // lists nor this count.
    EXPECT_EQ(list.culled, 2);
    ASSERT_EQ(list.opaque.size(), 4u);
    int materialChanges = 0;  // same shader and material next to each other, at a like depth
    // Compares the first three items only: the two reds and the nearer blue. One change means the
    // reds sit side by side; red, blue, red would give two.
    for (std::size_t i = 1; i < 3; ++i)
        materialChanges += list.opaque[i].material != list.opaque[i - 1].material;
    EXPECT_EQ(materialChanges, 1);
    // The camera stands at z = -10, so the box at z = 60 is 70 away.
    EXPECT_EQ(list.opaque.back().distance, 70.0f) << "the far one last, behind what hides it";
    ASSERT_EQ(list.transparent.size(), 2u);
    EXPECT_GT(list.transparent[0].distance, list.transparent[1].distance);

    // A renderer's own material is a copy: changing it leaves the shared one alone.
    MeshRenderer& face = place("face", {0, 0, 2}, red);
    face.material()->SetColor("_Color", {0.924f, 0.47f, 0.47f, 1});
    EXPECT_EQ(red->color(), Color::white());
    // Asking twice must give the same copy, or changes made through an earlier call would be lost.
    EXPECT_EQ(face.material(), face.material());
    // The first call to material() also puts the copy in sharedMaterial, so the renderer no longer
    // refers to red.
    EXPECT_NE(face.sharedMaterial, red);
}

// A mesh seen small is drawn through its coarser stand-in; the same mesh fills a bigger picture in full.
TEST(DrawList, DrawsACoarserMeshWhereItIsSeenSmall) {
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    auto& eye = GameObject::Create("Camera");
    auto& camera = eye.AddComponent<Camera>();  // 60 degrees over the 64x64 pixels of its target
    camera.targetTexture = RenderTexture::Create(64, 64, 24);
    auto ball = MeshBuilder().AddSphere(0.5f, 24, 16).Build("Fine");
    ball->coarser = MeshBuilder().AddSphere(0.5f, 12, 8).Build("Coarse");
    // The limits are in pixels and chain: under 16 the second mesh is taken, and that mesh's own
    // limit of 4 leads on to the third.
    ball->coarserBelow = 16;
    ball->coarser->coarser = MeshBuilder().AddSphere(0.5f, 6, 4).Build("Coarsest");
    ball->coarser->coarserBelow = 4;
    auto& thing = GameObject::Create("Ball");
    thing.AddComponent<MeshRenderer>(ball, Material::Create("Toon/Lit"));

    // Moves the ball, builds a fresh list and returns the name of the mesh chosen, or "none" if
    // the list does not hold exactly one opaque item.
    auto drawn = [&](float distance) {
        thing.transform().SetPosition({0, 0, distance});
        DrawList list;
        Renderer::BuildDrawList(camera, list);
        return list.opaque.size() == 1 ? list.opaque[0].mesh->name : std::string("none");
    };
    // The ball's bounding sphere (1.73 across) spans 64 * 1.73 / (2 tan 30 * d), or 96 / d, pixels.
    EXPECT_EQ(drawn(4), "Fine");    // 24 pixels
    EXPECT_EQ(drawn(8), "Coarse");  // 12
    // 96 / 40 is 2.4 pixels, below both limits.
    EXPECT_EQ(drawn(40), "Coarsest");
    camera.targetTexture = RenderTexture::Create(256, 256, 24);  // four times the picture
    // At distance 8 the ball now spans 4 * 12 = 48 pixels, back above the limit of 16.
    EXPECT_EQ(drawn(8), "Fine");
}

TEST(Primitive, AQuadPutInFrontOfACameraAlongItsViewShowsItsFrontToIt) {
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    auto& eye = GameObject::Create("Eye");
    eye.transform().SetPosition({3, 2, 1});
    // Turned about two axes, so a quad that faces correctly only along a world axis would fail.
    eye.transform().SetEulerAngles({20, 130, 0});
    auto& camera = eye.AddComponent<Camera>();

    GameObject& quad = CreatePrimitive(PrimitiveType::Quad);
    quad.transform().SetPosition(eye.transform().position() + eye.transform().forward() * 2.5f);
    quad.transform().SetRotation(eye.transform().rotation());
    auto* renderer = quad.GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(quad.name(), "Quad");
    EXPECT_EQ(renderer->sharedMaterial->shader->name(), "Toon/Lit");
    // Each primitive gets a material of its own, so recolouring one leaves the others alone. The
    // second quad made here stays in the scene.
    EXPECT_NE(renderer->sharedMaterial,
              CreatePrimitive(PrimitiveType::Quad).GetComponent<MeshRenderer>()->sharedMaterial);

    const Vec3 normal = quad.transform().TransformDirection(renderer->mesh->normals()[0]);
    // The normal points back along the view and the quad is 2.5 ahead of the eye, so the product
    // should be about 2.5; a quad showing its back would give -2.5.
    EXPECT_GT(glm::dot(normal, eye.transform().position() - quad.transform().position()), 0.0f);
    DrawList list;
    Renderer::BuildDrawList(camera, list);
    // Looks the quad up by its material, which tells it from the second quad because the two do
    // not share one.
    const bool drawn = std::any_of(list.opaque.begin(), list.opaque.end(), [&](const DrawItem& item) {
        return item.material == renderer->sharedMaterial.get();
    });
    EXPECT_TRUE(drawn);
}
