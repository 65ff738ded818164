#include "content/GardenScenery.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "content/ModelKit.h"
#include "content/SceneryKit.h"
#include "content/VisualMotion.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/gfx/StaticBatching.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace content {

using namespace engine;

namespace {

const Color kGrass = Hex(0x63BD45);
const Color kLawn = Hex(0x86D957);
const Color kLawnStripe = Hex(0x93E063);
const Color kHedge = Hex(0x3E9B3A);
const Color kLeaves = Hex(0x4FB543);
const Color kLeavesLight = Hex(0x7ACB45);
const Color kPine = Hex(0x2F8A47);
const Color kTrunk = Hex(0x8A5A34);
const Color kFence = Hex(0xFFF8EC);
const Color kPath = Hex(0xF1D9A6);

void Ground(Transform& t) {
    AddPart(t, "Grass",
            SharedMesh("Garden/Grass",
                       [] {
                           return MeshBuilder::Plane({120, 120});
                       }),
            Paint(kGrass), {0, 0, 30});
    // The play lawn: a lighter, freshly mown patch, 9 by 13 m, with stripes running away from the player.
    // The stripes lie between the lawn's strips, not on them, so that no pixel of it is drawn twice.
    constexpr float kLawnWidth = 9, kLawnLength = 13, kStripeGap = 1.8f, kStripeWidth = 0.9f;
    auto lawn = SharedMesh("Garden/Lawn", [] {
        MeshBuilder mb;
        for (int i = -2; i <= 3; ++i) {
            const float left = std::max(kStripeGap * (i - 1) + kStripeWidth / 2, -kLawnWidth / 2),
                        right = std::min(kStripeGap * i - kStripeWidth / 2, kLawnWidth / 2);
            mb.Place({(left + right) / 2, 0, 0}).AddPlane({right - left, kLawnLength});
        }
        return mb.Build("Lawn");
    });
    AddPart(t, "Lawn", lawn, Paint(kLawn), {0, 0.01f, 0.5f});
    auto stripe = SharedMesh("Garden/Stripe", [] { return MeshBuilder::Plane({kStripeWidth, kLawnLength}); });
    for (int i = -2; i <= 2; ++i)
        AddPart(t, "Stripe", stripe, Paint(kLawnStripe), {kStripeGap * i, 0.01f, 0.5f});
    // A path of stepping stones from the lawn to the garden gate.
    auto stone =
        SharedMesh("Garden/Stone", [] { return MeshBuilder().AddCylinder(0.5f, 0.04f, 16).Build("Stone"); });
    for (int i = 0; i < 6; ++i) {
        const float z = 7.4f + 0.95f * i;
        AddPart(t, "Stone", stone, Paint(kPath), {0.35f * std::sin(i * 1.3f), 0.02f, z}, {0, 40.0f * i, 0},
                {0.95f + 0.2f * Scatter(i), 1, 0.7f + 0.15f * Scatter(i + 9)});
    }
}

// A white picket fence: one mesh of pickets and rails per run, shared by every run of the same length.
std::shared_ptr<Mesh> FenceRun(int pickets) {
    return SharedMesh("Garden/Fence" + std::to_string(pickets), [pickets] {
        MeshBuilder mb;
        constexpr float gap = 0.32f;
        const float length = gap * (pickets - 1);
        for (int i = 0; i < pickets; ++i) {
            const float x = -length / 2 + gap * i;
            mb.Place({x, 0.42f, 0}).AddBox({0.16f, 0.84f, 0.05f});
            mb.Place({x, 0.9f, 0}, EulerToQuat({-90, 0, 45}), {1, 1, 0.35f})
                .AddFrustum(0.115f, 0.0f, 0.14f, 4);
        }
        for (float y : {0.25f, 0.65f}) mb.Place({0, y, 0.045f}).AddBox({length + 0.2f, 0.09f, 0.04f});
        return mb.Build("Fence");
    });
}

void Fences(Transform& t) {
    auto run = FenceRun(16);
    const auto white = Paint(kFence);
    // Across the back, with a gap for the gate where the path ends.
    for (float x : {-3.55f, 3.55f}) AddPart(t, "Fence", run, white, {x, 0, 12.6f});
    for (float x : {-8.4f, 8.4f}) AddPart(t, "Fence", run, white, {x, 0, 12.6f});
    auto post = SharedMesh("Garden/GatePost", [] {
        return MeshBuilder()
            .AddBox({0.22f, 1.2f, 0.22f})
            .Place({0, 0.66f, 0})
            .AddSphere(0.14f, 12, 8)
            .Build("Post");
    });
    for (float x : {-1.0f, 1.0f}) AddPart(t, "GatePost", post, white, {x, 0.6f, 12.6f});
}

// Balls of `segments` around and `rings` from pole to pole: as few as keep them round at the size they are
// seen from the player's spot.
std::shared_ptr<Mesh> Blobs(const std::string& key, int count, float spread, float size, float seed,
                            int segments, int rings) {
    return SharedMesh("Garden/" + key, [=] {
        MeshBuilder mb;
        for (int i = 0; i < count; ++i) {
            const float a = kTau * i / count + seed, r = i == 0 ? 0.0f : spread;
            const float s = size * (i == 0 ? 1.0f : 0.72f + 0.2f * Scatter(i + static_cast<int>(seed * 100)));
            mb.Place({r * std::cos(a), (i == 0 ? 0.25f : 0.0f) * size + 0.15f * size * std::sin(a * 3),
                      r * std::sin(a) * 0.7f});
            mb.AddSphere(s, segments, rings);
        }
        return mb.Build(key);
    });
}

void RoundTree(Transform& t, Vec3 at, float size, bool light) {
    auto& tree = AddPivot(t, "Tree", at, {0, 90 * Scatter(static_cast<int>(at.x * 10)), 0});
    tree.transform().SetLocalScale(Vec3{size});
    AddPart(tree.transform(), "Trunk",
            SharedMesh("Garden/Trunk",
                       [] { return MeshBuilder().AddFrustum(0.24f, 0.15f, 2.0f, 10).Build("Trunk"); }),
            Paint(kTrunk), {0, 1.0f, 0});
    AddPart(tree.transform(), "Crown", Blobs("Crown", 5, 0.75f, 0.95f, 0.4f, 12, 7),
            Paint(light ? kLeavesLight : kLeaves), {0, 2.55f, 0});
}

void PineTree(Transform& t, Vec3 at, float size) {
    auto& tree = AddPivot(t, "Pine", at);
    tree.transform().SetLocalScale(Vec3{size});
    auto pine = SharedMesh("Garden/PineCrown", [] {
        MeshBuilder mb;
        for (int i = 0; i < 3; ++i)
            mb.Place({0, 1.1f + 0.75f * i, 0}).AddFrustum(1.05f - 0.25f * i, 0.0f, 1.5f - 0.2f * i, 12);
        return mb.Build("PineCrown");
    });
    AddPart(tree.transform(), "Trunk",
            SharedMesh("Garden/PineTrunk",
                       [] { return MeshBuilder().AddCylinder(0.2f, 1.0f, 8).Build("PineTrunk"); }),
            Paint(kTrunk), {0, 0.5f, 0});
    AddPart(tree.transform(), "Crown", pine, Paint(kPine));
}

// The view widens with depth: about 0.33 m to each side per metre from the camera (at z = -5.5), so the
// sides of the lane are out of sight and the backdrop fills the frame from z = 5 on.
void Trees(Transform& t) {
    RoundTree(t, {-3.4f, 0, 15.2f}, 1.1f, false);
    RoundTree(t, {4.0f, 0, 16.0f}, 1.25f, true);
    RoundTree(t, {-7.6f, 0, 17.5f}, 1.3f, true);
    RoundTree(t, {0.8f, 0, 22.0f}, 1.4f, false);
    RoundTree(t, {-5.6f, 0, 9.6f}, 0.95f, true);
    RoundTree(t, {5.8f, 0, 10.2f}, 1.0f, false);
    PineTree(t, {-1.2f, 0, 17.8f}, 1.15f);
    PineTree(t, {7.6f, 0, 18.5f}, 1.35f);
    PineTree(t, {-10.5f, 0, 21.0f}, 1.5f);
    PineTree(t, {10.5f, 0, 24.0f}, 1.6f);
}

void Hedges(Transform& t) {
    auto hedge = SharedMesh("Garden/Hedge", [] {
        return MeshBuilder().AddRoundedBox({1, 1, 1}, 0.28f, 2).Build("Hedge");
    });
    const auto green = Paint(kHedge);
    // Along the sides of the lawn behind the lane, and in front of the back fence beside the gate.
    for (float side : {-1.0f, 1.0f}) {
        AddPart(t, "Hedge", hedge, green, {side * 4.0f, 0.45f, 7.6f}, {0, side * 4, 0}, {1.2f, 0.9f, 5.6f});
        AddPart(t, "Hedge", hedge, green, {side * 3.05f, 0.35f, 11.9f}, {}, {3.0f, 0.7f, 0.8f});
    }
    auto bush = Blobs("Bush", 4, 0.45f, 0.5f, 1.1f, 10, 6);
    const Vec3 bushes[] = {{-4.7f, 0.35f, 11.0f}, {4.8f, 0.35f, 11.3f}, {-1.6f, 0.3f, 12.1f},
                           {1.7f, 0.3f, 12.1f},   {-3.9f, 0.3f, 5.7f},  {4.0f, 0.3f, 5.9f}};
    for (int i = 0; i < 6; ++i)
        AddPart(t, "Bush", bush, Paint(i % 2 ? kLeavesLight : kLeaves), bushes[i], {0, 60.0f * i, 0},
                Vec3{0.9f + 0.4f * Scatter(i + 3)});
}

// A daisy: a stem, petals around a centre, facing up and a little toward the player.
// Petals as round as the flower is big on screen: flat ovals in the beds, a dozen pixels across from the
// player's spot, and thin balls in the foreground, a few dozen.
std::shared_ptr<Mesh> Petals(bool near) {
    return SharedMesh(near ? "Garden/Petals" : "Garden/FarPetals", [near] {
        MeshBuilder mb;
        for (int i = 0; i < 6; ++i) {
            const float a = kTau * i / 6;
            const Quat around = EulerToQuat({0, -glm::degrees(a), 0});
            if (near)
                mb.Place({0.075f * std::cos(a), 0, 0.075f * std::sin(a)}, around, {1, 0.3f, 0.55f})
                    .AddSphere(0.07f, 6, 4);
            else
                mb.Place({0.075f * std::cos(a), 0.01f, 0.075f * std::sin(a)}, around, {1, 1, 0.55f})
                    .AddDisc(0.07f, 6);
        }
        return mb.Build("Petals");
    });
}

void Flowers(Transform& t) {
    auto heart =
        SharedMesh("Garden/FlowerHeart", [] { return MeshBuilder().AddSphere(0.05f, 5, 3).Build("Heart"); });
    auto farHeart =
        SharedMesh("Garden/FarFlowerHeart", [] { return MeshBuilder().AddDisc(0.05f, 6).Build("Heart"); });
    auto stem =
        SharedMesh("Garden/Stem", [] { return MeshBuilder().AddCylinder(0.015f, 1.0f, 4).Build("Stem"); });
    const Color colours[] = {Hex(0xFFFFFF), Hex(0xFF5E8A), Hex(0xFFD93B), Hex(0xB57BFF), Hex(0xFF8A3D)};
    // Only the flowers in the foreground sway: in the beds a sway of 1.5 cm is under a pixel at phone size,
    // and a flower that stands still is drawn with the rest of the garden.
    auto flower = [&](Vec3 at, int i, float height, bool foreground) {
        auto& f = AddPivot(t, "Flower", at, {-20, 0, 10 * (Scatter(i + 40) - 0.5f)});
        AddPart(f.transform(), "Stem", stem, Paint(kHedge), {0, height / 2, 0}, {}, {1, height, 1});
        auto& head =
            AddPart(f.transform(), "Petals", Petals(foreground), Paint(colours[i % 5]), {0, height, 0});
        AddPart(head.transform(), "Heart", foreground ? heart : farHeart, Paint(Hex(0xFFB31A)), {0, 0.02f, 0},
                {}, {1, 0.6f, 1});
        if (!foreground) return;
        auto& sway = head.AddComponent<Bob>();
        sway.amplitude = {0.015f, 0, 0};
        sway.period = 2.2f + Scatter(i + 60);
        sway.phase = Scatter(i + 80);
    };
    // Beds along the hedges, just outside the lane, and a few at the foot of the back fence.
    int n = 0;
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 8; ++i, ++n)
            flower({side * (3.15f + 0.35f * Scatter(n)), 0, 4.7f + 0.8f * i}, n,
                   0.22f + 0.16f * Scatter(n + 5), false);
        for (int i = 0; i < 3; ++i, ++n)
            flower({side * (1.3f + 0.45f * i), 0, 12.25f - 0.2f * Scatter(n)}, n,
                   0.3f + 0.15f * Scatter(n + 5), false);
        // Small ones in the foreground grass, under the food's flight.
        for (int i = 0; i < 3; ++i, ++n)
            flower({side * (1.0f + 1.2f * Scatter(n + 700)), 0, -2.4f + 1.1f * i + 0.4f * Scatter(n + 800)},
                   n, 0.09f + 0.06f * Scatter(n + 5), true);
    }
}

// Low tufts of longer grass and clover on the lawn beside the food's path, too low to be in its way.
void Tufts(Transform& t) {
    auto tuft = SharedMesh("Garden/Tuft", [] {
        MeshBuilder mb;
        for (int i = 0; i < 5; ++i) {
            const float a = 72.0f * i;
            mb.Place({0.05f * std::cos(glm::radians(a)), 0.06f, 0.05f * std::sin(glm::radians(a))},
                     EulerToQuat({18 * std::sin(glm::radians(a)), 0, -18 * std::cos(glm::radians(a))}));
            mb.AddFrustum(0.03f, 0.0f, 0.12f + 0.04f * (i % 2), 4);
        }
        return mb.Build("Tuft");
    });
    const auto green = Paint(Hex(0x56B53C));
    for (int i = 0; i < 16; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const Vec3 at{side * (0.9f + 1.5f * Scatter(i + 300)), 0, -2.6f + 3.2f * Scatter(i + 400)};
        AddPart(t, "Tuft", tuft, green, at, {0, 360 * Scatter(i + 500), 0},
                Vec3{0.8f + 0.6f * Scatter(i + 600)});
    }
}

void Hills(Transform& t) {
    // Domes: each hill's centre lies below the ground, which hides the lower part of a whole ball (every hill
    // shows less than 75 degrees down from its top).
    auto hill = SharedMesh("Garden/Hill", [] {
        constexpr float kDown = glm::radians(80.0f);
        return MeshBuilder()
            .AddSurface(28, 7,
                        [](float u, float v) {
                            const float down = v * kDown, around = u * kTau;
                            const Vec3 n{std::sin(down) * std::cos(around), std::cos(down),
                                         std::sin(down) * std::sin(around)};
                            return SurfacePoint{n, n, {u, v}};
                        })
            .Build("Hill");
    });
    AddPart(t, "Hill", hill, Paint(Hex(0x7CC95A)), {-14, -3, 38}, {}, {18, 9, 8});
    AddPart(t, "Hill", hill, Paint(Hex(0x6EBF52)), {12, -4, 42}, {}, {20, 10.5f, 8});
    AddPart(t, "Hill", hill, Paint(Hex(0x95D46A)), {0, -5, 50}, {}, {26, 11, 8});
    AddPart(t, "Hill", hill, Paint(Hex(0x5DB04A)), {-26, -2, 34}, {}, {12, 7, 6});
}

void Clouds(Transform& t) {
    const Vec4 puffs[] = {{0, 0, 0, 1.2f},
                          {1.3f, -0.25f, 0.1f, 0.9f},
                          {-1.3f, -0.3f, 0, 0.85f},
                          {0.55f, 0.55f, 0.2f, 0.85f},
                          {-0.6f, 0.4f, 0.1f, 0.8f}};
    auto cloud = CloudMesh("Garden/Cloud", puffs);
    const auto white = Paint(Hex(0xFFFFFF), "Unlit/Texture");
    const Vec4 clouds[] = {
        {-9, 14, 60, 2.2f}, {8, 17, 70, 2.6f}, {-2, 20, 80, 2.0f}, {17, 12, 58, 1.8f}, {-20, 18, 75, 2.4f}};
    for (int i = 0; i < 5; ++i) {
        auto& c = AddPart(t, "Cloud", cloud, white, Vec3(clouds[i]), {}, Vec3{clouds[i].w});
        auto& drift = c.AddComponent<Bob>();
        drift.amplitude = {1.5f, 0.2f, 0};
        drift.period = 24 + 6 * Scatter(i);
        drift.phase = Scatter(i + 1);
    }
}

}  // namespace

void BuildGardenScenery(Transform& parent) {
    auto& garden = AddPivot(parent, "Scenery");
    Transform& t = garden.transform();
    // Warm sun from high behind the player's left shoulder, so the character's face is in full light.
    BuildSunlight(t, {42, 18, 0}, Hex(0xFFF1DC), 0.78f, Hex(0x7A7F8C));
    // Pale at the horizon, deepening to the camera's sky blue at the top.
    BuildSkyBackdrop(t, "Sky", Hex(0xF2FBFF), Hex(0x4DA9EF));
    Ground(t);
    Fences(t);
    Hedges(t);
    Trees(t);
    Flowers(t);
    Tufts(t);
    Hills(t);
    Clouds(t);
    StaticBatching::Combine(t);
}

}  // namespace content
