#include "engine/gfx/StaticBatching.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Texture2D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "support/Harness.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

// Anything but a renderer may move its object.
struct Sway : Component {};

std::size_t Drawn() {
    return MeshRenderer::all().size();
}

// A little garden under a turned and lifted root: two colours of static parts (one of them mirrored, one
// under a rotated group), a swaying part, a part under a swaying group, a hidden part and a see-through one.
struct Garden {
    std::shared_ptr<Material> green = Material::Create("Toon/Lit"), red = Material::Create("Toon/Lit"),
                              glass = Material::Create("Toon/Lit");
    Transform* root = nullptr;
    MeshRenderer *mirrored = nullptr, *swaying = nullptr, *underSway = nullptr, *hidden = nullptr,
                 *seeThrough = nullptr;

    Garden() {
        red->SetColor("_Color", {1, 0, 0, 1});
        green->SetColor("_Color", {0, 1, 0, 1});
        glass->SetColor("_Color", {1, 1, 1, 0.5f});
        auto& scenery = GameObject::Create("Scenery");
        scenery.AddComponent<Sway>();  // the root's own components move the batches with it
        root = &scenery.transform();
        root->SetPosition({0.5f, 0.2f, 1});
        root->SetEulerAngles({0, 20, 0});
        auto box = MeshBuilder().AddBox({1, 0.6f, 0.8f}).Build("Box");
        auto ball = MeshBuilder::Sphere(0.4f);
        auto part = [&](Transform& parent, Vec3 at, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
                        Vec3 scale = Vec3{1}) -> MeshRenderer& {
            auto& go = GameObject::Create("Part", &parent);
            go.transform().SetLocalPosition(at);
            go.transform().SetLocalScale(scale);
            return go.AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
        };
        part(*root, {-1.5f, 0, 0}, box, green);
        mirrored = &part(*root, {1.5f, 0, 0}, ball, green, {-1, 1, 1});
        auto& group = GameObject::Create("Group", root);
        group.transform().SetLocalEulerAngles({0, 0, 35});
        part(group.transform(), {0, 1.2f, 0}, box, red, {0.6f, 0.6f, 0.6f});
        part(group.transform(), {0, -1.2f, 0}, ball, red);
        swaying = &part(*root, {0, 0, -1}, ball, red, Vec3{0.5f});
        swaying->gameObject().AddComponent<Sway>();
        auto& swayGroup = GameObject::Create("SwayGroup", root);
        swayGroup.AddComponent<Sway>();
        underSway = &part(swayGroup.transform(), {-0.8f, 1.4f, -0.5f}, box, green, Vec3{0.3f});
        hidden = &part(*root, {0, 0, 0}, box, green);
        hidden->gameObject().SetActive(false);
        seeThrough = &part(*root, {2, 1, -0.5f}, box, glass, Vec3{0.5f});
    }
};

// The same picture from the camera's target, before and after: pixels may differ by rounding only.
int DifferingPixels(const Texture2D& a, const Texture2D& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const auto p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
            differing += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 6;
        }
    return differing;
}

}  // namespace

TEST(StaticBatching, MergesTheStillPartsOfEachMaterialAndLeavesTheRest) {
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    Garden garden;
    harness.Step();
    ASSERT_EQ(Drawn(), 7u);

    EXPECT_EQ(StaticBatching::Combine(*garden.root), 4u) << "two green and two red parts";
    harness.Step();
    // One batch per colour, beside the swaying, see-through parts (and the hidden one stays hidden).
    EXPECT_EQ(Drawn(), 5u);
    for (MeshRenderer* kept : {garden.swaying, garden.underSway, garden.seeThrough})
        EXPECT_TRUE(kept->isActiveAndEnabled());
    EXPECT_FALSE(garden.mirrored->enabled()) << "merged parts are left disabled";
    EXPECT_FALSE(garden.hidden->gameObject().activeInHierarchy());

    for (MeshRenderer* r : MeshRenderer::all()) {
        if (r->mesh->name != "StaticBatch") continue;
        EXPECT_EQ(r->transform().parent(), garden.root) << "batches move with the root";
        // Every merged triangle still faces the way its normals point, the mirrored ball's too.
        const Mesh& m = *r->mesh;
        for (std::size_t i = 0; i + 2 < m.triangles().size(); i += 3) {
            const auto a = m.triangles()[i], b = m.triangles()[i + 1], c = m.triangles()[i + 2];
            const Vec3 face =
                glm::cross(m.vertices()[b] - m.vertices()[a], m.vertices()[c] - m.vertices()[a]);
            if (glm::length(face) < 1e-6f) continue;
            ASSERT_GT(glm::dot(face, m.normals()[a] + m.normals()[b] + m.normals()[c]), 0.0f)
                << "triangle " << i / 3 << " of the " << (r->sharedMaterial == garden.red ? "red" : "green")
                << " batch is inside out";
        }
    }
}

// What the camera sees is the same picture, only drawn in fewer pieces.
TEST(StaticBatching, DrawsTheSamePictureAsThePartsDid) {
    testing_support::OffscreenGl gl;
    if (!gl.ok) GTEST_SKIP() << "no GL 3.3 context can be made here (" << gl.error << ")";
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    Garden garden;
    auto& eye = GameObject::Create("Camera");
    eye.transform().SetPosition({0.5f, 1.5f, -6});
    eye.transform().LookAt({0.5f, 0.2f, 1});
    auto& camera = eye.AddComponent<Camera>();
    camera.targetTexture = RenderTexture::Create(96, 64, 24);
    GameObject::Create("Sun").AddComponent<Light>().transform().SetEulerAngles({40, -30, 0});

    harness.Step();
    const auto before = camera.targetTexture->ReadBack();
    ASSERT_GT(StaticBatching::Combine(*garden.root), 0u);
    harness.Step();
    const auto after = camera.targetTexture->ReadBack();
    EXPECT_LE(DifferingPixels(*before, *after), 4);
}
