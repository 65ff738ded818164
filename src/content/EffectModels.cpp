/*
 * Builds two effects from generated meshes around a Grumpel: a block of ice with crystals and
 * glints, and a spinning funnel at the mouth. Both take their anchor from GrumpelGeometry, so they
 * follow changes to the model's proportions. Each hangs its parts under one pivot below the given
 * parent, and Spin and Pulse components supply the motion, so nothing here needs updating per
 * frame.
 */
#include "content/EffectModels.h"

#include <cmath>
#include <numbers>

#include "content/GrumpelModel.h"
#include "content/ModelKit.h"
#include "content/VisualMotion.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace content {

using namespace engine;
using G = GrumpelGeometry;

namespace {}

void BuildFreezeEffect(Transform& parent) {
    auto& ice = AddPivot(parent, "Ice");
    // See-through, but lit, so its rounded edges catch the light like ice does.
    AddPart(
        ice.transform(), "Block",
        SharedMesh("Effect/IceBlock",
                   [] {
                       return MeshBuilder().AddRoundedBox({1.5f, 2.45f, 1.35f}, 0.16f, 4).Build("IceBlock");
                   }),
        Paint(Hex(0x7FD0FF, 0.46f)), {0, 1.23f, G::kHeadZ});
    // Crystals growing from the ground around the block, leaning out.
    auto crystal = SharedMesh("Effect/Crystal", [] {
        return MeshBuilder()
            .AddFrustum(0.09f, 0.07f, 0.22f, 6)
            .Place({0, 0.21f, 0})
            .AddFrustum(0.07f, 0.0f, 0.2f, 6)
            .Build("Crystal");
    });
    const auto shard = Paint(Hex(0x8FD3FF, 0.85f));
    constexpr int kCount = 9;
    for (int i = 0; i < kCount; ++i) {
        // Each crystal has a slot of 360 / 9 = 40 degrees and is pushed on by 0.4 of its Scatter
        // value: a value of 0.5 would put crystal 2 at 40 * 2.2 = 88 degrees.
        const float a = kTau * (i + 0.4f * Scatter(i + 7)) / kCount;
        const Vec3 out{std::cos(a), 0, std::sin(a)};
        const float size = 0.7f + 0.6f * Scatter(i + 30);
        AddPart(ice.transform(), "Crystal", crystal, shard,
                Vec3{0, 0.1f, G::kHeadZ} + out * Vec3{0.78f, 0, 0.7f},
                {glm::degrees(0.45f * out.z), 360 * Scatter(i), -glm::degrees(0.45f * out.x)}, Vec3{size});
    }
    // A cluster on the lid, so the block reads as ice from the front too.
    const Vec4 lid[] = {{-0.35f, 0, 0.3f, 0.8f}, {0.1f, 0, 0.15f, 1.1f}, {0.45f, 0, 0.55f, 0.7f}};
    // Here x and z are offsets on the lid and w is the size; y is not read. The block's top is
    // near 2.455, so a height of 2.42 sinks the crystals' feet into the ice.
    for (int i = 0; i < 3; ++i)
        AddPart(ice.transform(), "Crystal", crystal, shard, Vec3{lid[i].x, 2.42f, G::kHeadZ + lid[i].z},
                {0, 40.0f * i, (i - 1) * 18.0f}, Vec3{lid[i].w});
    // A few glints that twinkle on the ice.
    auto glint = SharedMesh("Effect/Glint", [] {
        return MeshBuilder()
            .AddRoundedBox({0.16f, 0.03f, 0.03f}, 0.012f, 2)
            .Place({0, 0, 0}, EulerToQuat({0, 0, 90}))
            .AddRoundedBox({0.16f, 0.03f, 0.03f}, 0.012f, 2)
            .Build("Glint");
    });
    const Vec3 glints[] = {{-0.55f, 2.2f, -0.2f}, {0.6f, 1.4f, -0.2f}, {-0.5f, 0.5f, -0.2f}};
    for (int i = 0; i < 3; ++i) {
        // Unlit, so the glints stay bright whatever the light does. Their z is not relative to
        // kHeadZ as the block's is, so check them when that constant changes.
        auto& g = AddPart(ice.transform(), "Glint", glint, Paint(Hex(0xFFFFFF), "Unlit/Texture"), glints[i],
                          {0, 0, 20});
        auto& twinkle = g.AddComponent<Pulse>();
        twinkle.amount = 0.45f;
        twinkle.period = 1.1f + 0.3f * i;
        twinkle.phase = 0.33f * i;
    }
}

void BuildWhirlwindEffect(Transform& parent) {
    // Centred just in front of the mouth, opening toward the camera.
    auto& whirl = AddPivot(parent, "Whirl", {0, G::kMouthY, -0.04f});
    auto& spin = whirl.AddComponent<Spin>();
    spin.axis = {0, 0, 1};
    spin.degreesPerSecond = -420;
    // Three arms wound as a funnel: a tube along a widening spiral.
    auto arms = SharedMesh("Effect/WhirlArms", [] {
        MeshBuilder mb;
        for (int arm = 0; arm < 3; ++arm) {
            const float start = kTau * arm / 3;
            // The spine of one arm: as s goes from 0 to 1 it makes 1.6 turns, widens from 0.06 to
            // 0.48 and comes 0.75 toward the camera.
            auto centre = [start](float s) {
                const float a = start + 1.6f * kTau * s, r = 0.06f + 0.42f * s;
                return Vec3{r * std::cos(a), r * std::sin(a), -0.75f * s};
            };
            mb.AddSurface(48, 6, [&](float u, float v) {
                // The direction comes from two points close by on the spine. Clamping to 0 and 1
                // makes it one-sided at the ends but never zero, which normalize needs.
                const Vec3 c = centre(u),
                           ahead = centre(std::min(u + 0.01f, 1.0f)) - centre(std::max(u - 0.01f, 0.0f));
                const Vec3 along = glm::normalize(ahead);
                const Vec3 side = glm::normalize(glm::cross(along, Vec3{0, 0, 1}));
                const Vec3 lift = glm::cross(side, along);
                // The tube is 0.012 thick in radius at both ends and swells to 0.032 in the
                // middle.
                const float phi = v * kTau, width = 0.012f + 0.02f * std::sin(u * kPi);
                const Vec3 n = side * std::cos(phi) + lift * std::sin(phi);
                return SurfacePoint{c + n * width, n, {u, v}};
            });
        }
        return mb.Build("WhirlArms");
    });
    AddPart(whirl.transform(), "Arms", arms, Paint(Hex(0xE9FBFF, 0.7f), "Unlit/Transparent"));
    // Rings that pulse along the funnel.
    auto ring = SharedMesh("Effect/WhirlRing", [] {
        return MeshBuilder()
            .Place({0, 0, 0}, EulerToQuat({90, 0, 0}))
            .AddTorus(1.0f, 0.03f, 40, 6)
            .Build("WhirlRing");
    });
    // Positions along the funnel, put through the same radius and depth formulas as the arms: 0.5
    // gives radius 0.27 at z -0.375. The ring mesh has radius 1, so its scale is the radius; keep
    // both formulas in step with the arms.
    const float depths[] = {0.25f, 0.5f, 0.72f};
    for (int i = 0; i < 3; ++i) {
        const float s = depths[i];
        auto& r = AddPart(whirl.transform(), "Ring", ring, Paint(Hex(0x9FE8FF, 0.45f), "Unlit/Transparent"),
                          {0, 0, -0.75f * s}, {}, {0.06f + 0.42f * s, 0.06f + 0.42f * s, 1});
        auto& pulse = r.AddComponent<Pulse>();
        pulse.amount = 0.12f;
        pulse.period = 0.6f;
        pulse.phase = 0.3f * i;
    }
}

}  // namespace content
