/*
 * Assembles throwable food items, and the flames that can surround them, from small coloured
 * primitives placed by hand under a parent transform. A string key selects one builder, which may
 * first add a tilted pivot so that its whole stack leans as one, then adds parts measured from
 * that pivot. The viewer looks from the negative z side, so details meant to be seen sit at
 * negative z. Meshes are shared by string key, so a key must spell out whatever makes one shape
 * differ from another, while colour, position and scale belong to the part.
 */
#include "content/FoodModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/ModelKit.h"
#include "content/VisualMotion.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace content {

using namespace engine;

namespace {

// Food is seen big in the hand and shrinks as it flies: its balls turn coarser once they span few pixels.
std::shared_ptr<Mesh> Sphere(float radius, int segments = 18, int rings = 12) {
    // The key carries the counts as well as the radius: the apple's shine and the cupcake's cherry
    // both have radius 0.03, but one is 18x12 and the other 16x10, and without the counts they
    // would claim the same mesh.
    return SharedMesh(
        "Food/Sphere" + std::to_string(radius) + "/" + std::to_string(segments) + "x" + std::to_string(rings),
        0.5f, 60, [&](float detail) {
            return MeshBuilder()
                .AddSphere(radius, Segments(segments, detail), Segments(rings, detail))
                .Build("FoodSphere");
        });
}

void Apple(Transform& t) {
    AddPart(t, "Fruit", Sphere(0.13f, 24, 16), Paint(Hex(0xE8252B)), {0, -0.015f, 0}, {},
            {1.08f, 0.95f, 1.08f});
    // The centre lies almost exactly on the skin of the squashed fruit, whose half-axes are 0.14
    // across and 0.124 up, so about half of the flattened ball shows as a highlight. Moving or
    // rescaling the fruit means moving this too.
    AddPart(t, "Shine", Sphere(0.03f), Paint(Hex(0xFFC9C2)), {-0.052f, 0.04f, -0.114f}, {0, 0, 25},
            {0.8f, 1.3f, 0.35f});
    AddPart(t, "Stem",
            SharedMesh("Food/Stem",
                       [] { return MeshBuilder().AddFrustum(0.014f, 0.009f, 0.07f, 8).Build("Stem"); }),
            Paint(Hex(0x6B3E1E)), {0.005f, 0.12f, 0}, {0, 0, -12});
    AddPart(t, "Leaf", Sphere(0.05f), Paint(Hex(0x4DC23A)), {0.042f, 0.128f, -0.005f}, {0, 20, -28},
            {1, 0.22f, 0.5f});
}

void Burger(Transform& t) {
    // The negative x angle leans the top toward the viewer, so the seeds and the layers' upper
    // faces show.
    auto& b = AddPivot(t, "Burger", {0, 0, 0}, {-18, 0, 0});
    Transform& s = b.transform();
    const auto bun = Paint(Hex(0xF2A23C));
    AddPart(s, "BunBottom", Sphere(0.14f, 24, 12), bun, {0, -0.08f, 0}, {}, {1, 0.34f, 1});
    AddPart(
        s, "Patty",
        SharedMesh("Food/Patty", [] { return MeshBuilder().AddCylinder(0.145f, 0.048f, 24).Build("Patty"); }),
        Paint(Hex(0x6E3B1F)), {0, -0.028f, 0});
    // Turned by 45 degrees, the square's corners reach 0.156 from the middle, just past the
    // patty's 0.145, so they peep out, one of them toward the viewer.
    AddPart(s, "Cheese",
            SharedMesh("Food/Cheese",
                       [] {
                           return MeshBuilder::Box({0.22f, 0.012f, 0.22f});
                       }),
            Paint(Hex(0xFFC928)), {0, 0.0f, 0}, {0, 45, 0});
    AddPart(s, "Lettuce",
            SharedMesh("Food/Lettuce",
                       [] { return MeshBuilder().AddTorus(0.13f, 0.022f, 24, 8).Build("Lettuce"); }),
            Paint(Hex(0x6CC93D)), {0, 0.012f, 0}, {}, {1, 0.6f, 1});
    AddPart(s, "BunTop", Sphere(0.14f, 24, 16), bun, {0, 0.025f, 0}, {}, {1, 0.64f, 1});
    // Sesame seeds scattered over the top of the bun, all in one mesh.
    auto seeds = SharedMesh("Food/Sesame", [] {
        MeshBuilder mb;
        for (int i = 0; i < 9; ++i) {
            // Even ninths of a turn plus a scattered offset keep the seeds from forming a regular
            // ring.
            const float a = 2 * kPi * (i / 9.0f + 0.3f * Scatter(i));
            const float up = 0.45f + 0.35f * Scatter(i + 50);  // how far up the dome, 0 rim .. 1 top
            // Follows the surface of BunTop, so the numbers must match that part: radius 0.14,
            // centre height 0.025, and 0.0896 = 0.14 * 0.64 for its flattened height. At up = 0.5
            // the angle is 45 degrees, giving r = 0.099 and y = 0.088.
            const float r = 0.14f * std::cos(up * 0.5f * kPi),
                        y = 0.025f + 0.0896f * std::sin(up * 0.5f * kPi);
            // Turning by -a points the seed's long x axis outward from the middle of the bun.
            mb.Place({r * std::cos(a), y, r * std::sin(a)}, EulerToQuat({0, glm::degrees(-a), 0}),
                     {1.0f, 0.45f, 0.55f});
            mb.AddSphere(0.013f, 8, 5);
        }
        return mb.Build("Sesame");
    });
    AddPart(s, "Sesame", seeds, Paint(Hex(0xFFF6DE)));
}

void Donut(Transform& t) {
    auto& d = AddPivot(t, "Donut", {0, 0, 0}, {-52, 0, 0});
    Transform& s = d.transform();
    AddPart(
        s, "Dough",
        SharedMesh("Food/Dough", [] { return MeshBuilder().AddTorus(0.1f, 0.05f, 28, 14).Build("Dough"); }),
        Paint(Hex(0xE9A75B)));
    // The fatter tube, raised and flattened, tops out at 0.012 + 0.8 * 0.054 = 0.055, above the
    // dough's 0.05, but ends at -0.031 underneath, where the dough stays bare down to -0.05.
    AddPart(
        s, "Icing",
        SharedMesh("Food/Icing", [] { return MeshBuilder().AddTorus(0.1f, 0.054f, 28, 14).Build("Icing"); }),
        Paint(Hex(0xFF6FAE)), {0, 0.012f, 0}, {}, {1, 0.8f, 1});
    // Sprinkles in four colours, one mesh each, lying on the icing.
    const std::array<Color, 4> colours{Hex(0xFFFFFF), Hex(0xFFD83A), Hex(0x4FB7FF), Hex(0x7BE05A)};
    for (int c = 0; c < 4; ++c) {
        auto mesh = SharedMesh("Food/Sprinkles" + std::to_string(c), [c] {
            MeshBuilder mb;
            // The 24 places around the ring are dealt out in turn, six to a colour: colour 1 gets
            // 1, 5, 9, 13, 17 and 21. This mixes the colours evenly with only one mesh and one
            // part for each.
            for (int i = c; i < 24; i += 4) {
                const float a = 2 * kPi * (i + 0.5f * Scatter(i)) / 24.0f;
                const float off = 0.034f * (Scatter(i + 100) * 2 - 1);  // across the tube
                // Height of the icing at this distance from the tube's middle line, using the
                // lift, flattening and tube radius of the Icing part. At off = 0 it gives 0.055.
                // The size of off must not exceed 0.054, or the root has a negative argument.
                const float y = 0.012f + 0.8f * std::sqrt(0.054f * 0.054f - off * off);
                const float r = 0.1f + off;
                // The right-hand rotation applies first: it lays the upright capsule flat, and the
                // other then spins it about the vertical to a scattered heading.
                mb.Place({r * std::cos(a), y, r * std::sin(a)},
                         EulerToQuat({0, 360 * Scatter(i + 200), 0}) * EulerToQuat({90, 0, 0}));
                mb.AddCapsule(0.0065f, 0.032f, 6, 2);
            }
            return mb.Build("Sprinkles");
        });
        AddPart(s, "Sprinkles", mesh, Paint(colours[static_cast<std::size_t>(c)]));
    }
}

// A slice facing the camera, tip down, crust on top.
void Pizza(Transform& t) {
    auto& p = AddPivot(t, "Pizza", {0, 0.005f, 0}, {-14, 0, -8});
    Transform& s = p.transform();
    const Vec3 tip{0, -0.15f, 0}, left{-0.118f, 0.085f, 0}, right{0.118f, 0.085f, 0};
    constexpr float half = 0.016f;
    auto slab = [&](bool front) {
        return SharedMesh(front ? "Food/PizzaTop" : "Food/PizzaBase", [&] {
            MeshBuilder mb;
            const Vec3 n{0, 0, front ? -1.0f : 1.0f}, z{0, 0, front ? -half : half};
            // At v = 0 every u falls on the tip, so this single quad becomes a triangle; at v = 1,
            // u runs along the upper edge from left to right.
            mb.AddSurface(1, 1, [&](float u, float v) {
                return SurfacePoint{tip + z + v * ((left + u * (right - left)) - tip), n, {u, v}};
            });
            // Only the base carries the sides, so they take its colour rather than the cheese's.
            // The upper edge gets no wall because the crust lies over it. The direction of each
            // pair matters: it makes -side point out of the slice, and swapping the two ends would
            // turn the normal inward.
            if (!front)  // the cut sides
                for (const auto& edge : {std::pair{tip, left}, std::pair{right, tip}}) {
                    const Vec3 a = edge.first, b = edge.second;
                    const Vec3 side = glm::normalize(glm::cross(b - a, Vec3{0, 0, 1}));
                    mb.AddSurface(1, 1, [&](float u, float v) {
                        return SurfacePoint{a + u * (b - a) + Vec3{0, 0, (v * 2 - 1) * half}, -side, {u, v}};
                    });
                }
            return mb.Build("PizzaSlab");
        });
    };
    AddPart(s, "Cheese", slab(true), Paint(Hex(0xFFCE45)));
    AddPart(s, "Base", slab(false), Paint(Hex(0xE9B062)));
    AddPart(s, "Crust",
            SharedMesh("Food/Crust",
                       [] { return MeshBuilder().AddCapsule(0.03f, 0.255f, 14, 4).Build("Crust"); }),
            Paint(Hex(0xD98A38)), {0, 0.09f, 0}, {0, 0, 90});
    auto pepperoni = SharedMesh("Food/Pepperoni", [] {
        MeshBuilder mb;
        // The discs are turned to face the viewer. With a thickness of 0.008 and centres at z =
        // -0.02, their backs rest exactly on the cheese at -0.016.
        for (Vec2 at : {Vec2{-0.04f, 0.03f}, Vec2{0.045f, 0.04f}, Vec2{0.0f, -0.05f}})
            mb.Place({at, -half - 0.004f}, EulerToQuat({90, 0, 0})).AddCylinder(0.026f, 0.008f, 14);
        return mb.Build("Pepperoni");
    });
    AddPart(s, "Pepperoni", pepperoni, Paint(Hex(0xC9342B)));
}

// A curved tube along an arc, thick in the middle and thin at the ends.
void Banana(Transform& t) {
    auto& b = AddPivot(t, "Banana", {0, 0.07f, 0}, {-10, 0, 16});
    // The angles run from about 212 to 328 degrees, evenly about 270, so the fruit hangs like a
    // smile below the arc's centre. The pivot's lift of 0.07 brings it back around the item's
    // origin.
    constexpr float arc = 0.15f, from = 1.18f * kPi, to = 1.82f * kPi;
    auto fruit = SharedMesh("Food/Banana", [] {
        return MeshBuilder()
            .AddSurface(24, 10,
                        [](float u, float v) {
                            const float a = from + u * (to - from), phi = v * 2 * kPi;
                            const float r = 0.008f + 0.046f * std::pow(std::sin(u * kPi), 0.7f);
                            const Vec3 out{std::cos(a), std::sin(a), 0};
                            // The normal swings between the arc's outward direction and z, which
                            // keeps each ring of the tube square to the curve.
                            const Vec3 n = out * std::cos(phi) + Vec3{0, 0, std::sin(phi)};
                            return SurfacePoint{out * arc + n * r, n, {u, v}};
                        })
            .Build("Banana");
    });
    AddPart(b.transform(), "Fruit", fruit, Paint(Hex(0xFFD83B)));
    // Computed from the same arc as the fruit, so the stalk stays at the right-hand end, near
    // (0.127, -0.080), if the angles or radius change.
    const Vec3 stalkEnd{std::cos(to) * arc, std::sin(to) * arc, 0};
    AddPart(b.transform(), "Stalk",
            SharedMesh("Food/Stalk",
                       [] { return MeshBuilder().AddFrustum(0.012f, 0.009f, 0.03f, 8).Build("Stalk"); }),
            Paint(Hex(0x7A5526)), stalkEnd + Vec3{0.006f, 0.008f, 0}, {0, 0, -35});
    const Vec3 tipEnd{std::cos(from) * arc, std::sin(from) * arc, 0};
    AddPart(b.transform(), "Tip", Sphere(0.011f, 8, 6), Paint(Hex(0x4A3418)), tipEnd);
}

void Cupcake(Transform& t) {
    auto& c = AddPivot(t, "Cupcake", {0, 0, 0}, {-14, 0, 0});
    Transform& s = c.transform();
    AddPart(s, "Wrapper",
            SharedMesh("Food/Wrapper",
                       [] { return MeshBuilder().AddFrustum(0.085f, 0.115f, 0.105f, 14).Build("Wrapper"); }),
            Paint(Hex(0x35C2C6)), {0, -0.085f, 0});
    AddPart(s, "Rim",
            SharedMesh("Food/WrapperRim",
                       [] { return MeshBuilder().AddTorus(0.113f, 0.01f, 20, 6).Build("Rim"); }),
            Paint(Hex(0x8DE6E3)), {0, -0.033f, 0});
    // Each Place counts from the mesh's origin, not from the previous one. The rings overlap in
    // height so no gap shows between them, and the cone closes the hole in the last ring.
    auto cream = SharedMesh("Food/Cream", [] {
        return MeshBuilder()
            .Place({0, -0.015f, 0})
            .AddTorus(0.078f, 0.04f, 22, 10)
            .Place({0, 0.03f, 0})
            .AddTorus(0.055f, 0.034f, 20, 10)
            .Place({0, 0.068f, 0})
            .AddTorus(0.03f, 0.028f, 18, 8)
            .Place({0, 0.1f, 0})
            .AddFrustum(0.03f, 0.0f, 0.045f, 14)
            .Build("Cream");
    });
    AddPart(s, "Cream", cream, Paint(Hex(0xFFE6F0)));
    AddPart(s, "Cherry", Sphere(0.03f, 16, 10), Paint(Hex(0xE0182D)), {0.012f, 0.122f, -0.012f});
    AddPart(s, "CherryStem",
            SharedMesh("Food/CherryStem",
                       [] { return MeshBuilder().AddFrustum(0.004f, 0.004f, 0.03f, 6).Build("CherryStem"); }),
            Paint(Hex(0x4B7A2A)), {0.02f, 0.152f, -0.012f}, {0, 0, -30});
}

}  // namespace

// Keys are compared exactly, including case and without any "Food/" prefix. Each call adds another
// "Model" pivot and leaves earlier ones in place.
void BuildFoodModel(std::string_view key, Transform& parent) {
    auto& model = AddPivot(parent, "Model");
    Transform& t = model.transform();
    if (key == "Apple")
        Apple(t);
    else if (key == "Burger")
        Burger(t);
    else if (key == "Donut")
        Donut(t);
    else if (key == "Pizza")
        Pizza(t);
    else if (key == "Banana")
        Banana(t);
    else if (key == "Cupcake")
        Cupcake(t);
    else
        AddPart(t, "Ball", Sphere(0.15f, 24, 16), Paint(Hex(0xB27BEA)));
}

void BuildFireEffect(Transform& parent) {
    auto& fire = AddPivot(parent, "Flames");
    // A teardrop: a round belly with a cone rising from it.
    auto flame = SharedMesh("Food/Flame", [] {
        // The cone starts at the ball's middle with radius 0.057, slightly less than the ball's
        // 0.06, so its base edge stays hidden inside.
        return MeshBuilder()
            .AddSphere(0.06f, 10, 5)
            .Place({0, 0.075f, 0})
            .AddFrustum(0.057f, 0.0f, 0.15f, 10)
            .Build("Flame");
    });
    const auto outer = Paint(Hex(0xFF5A1F), "Unlit/Texture");
    const auto inner = Paint(Hex(0xFFD23A), "Unlit/Texture");
    // A halo of flames around the item as the camera sees it, tallest over the top, leaning out and up.
    constexpr int kCount = 6;
    for (int i = 0; i < kCount; ++i) {
        // Six flames give 190, 150, 110, 70, 30 and -10 degrees, from left over the top to right.
        // The divisor needs kCount to be at least 2.
        const float degrees = 190.0f - 200.0f * i / (kCount - 1), a = glm::radians(degrees);
        const Vec3 at{0.12f * std::cos(a), 0.12f * std::sin(a), 0.06f};
        // The lean is 0.6 of the angle away from straight up: 60 degrees to the left for the first
        // flame, 12 to the right for the one at 70. The max keeps the two lowest flames, whose
        // sine is negative, from dropping below the base size of 0.6.
        auto& f = AddPart(fire.transform(), "Flame", flame, outer, at, {0, 0, 0.6f * (degrees - 90)},
                          Vec3{0.6f + 0.35f * std::max(std::sin(a), 0.0f) + 0.12f * Scatter(i)});
        auto& flicker = f.AddComponent<Pulse>();
        flicker.flicker = true;
        flicker.amount = 0.3f;
        // Separate scatter indices for period and phase keep neighbouring flames from beating in
        // step.
        flicker.period = 0.22f + 0.08f * Scatter(i + 10);
        flicker.phase = Scatter(i + 20);
        // As a child of the flame, the core shares its tilt and scale. Its front reaches z =
        // -0.069, past the outer ball's -0.06, so it shows through on the viewer's side.
        AddPart(f.transform(), "Core", flame, inner, {0, -0.02f, -0.045f}, {}, {0.6f, 0.7f, 0.4f});
    }
}

}  // namespace content
