/*
 * Builds the beach from simple generated meshes in three separate passes: the scenery with its
 * light and sky, the boxes that animals walk around, and the small moving life. Helpers add parts
 * under the Transform they are given, with SharedMesh supplying the shape, Paint the colour and
 * the transform the size and place. Scenery and obstacles read the same position constants, so a
 * moved palm takes its box along. The scenery pass ends by combining its parts, while crabs, ball,
 * boat and gulls hang under an object of their own, outside that step.
 */
#include "content/BeachScenery.h"

#include <cmath>

#include "content/AnimalTemplates.h"
#include "content/ModelKit.h"
#include "content/SceneryKit.h"
#include "content/VisualMotion.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/gfx/StaticBatching.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace content {

using namespace engine;

namespace {

const Color kSand = Hex(0xEBCF94);
const Color kDrySand = Hex(0xF6E2B0);
const Color kRipple = Hex(0xE6C98A);
const Color kSea = Hex(0x2FA3D3);
const Color kShallows = Hex(0x62CFE3);
const Color kFoam = Hex(0xF4FFFF);
const Color kPalmTrunk = Hex(0xA87A4A);
const Color kFrond = Hex(0x3FAE49);
const Color kWood = Hex(0xC98E55);
const Color kRock = Hex(0x9AA0A6);

// The spots the scenery leaves to the animals' walks: the castle, the post the bird lands on, the umbrella
// poles, the palms and the tower's legs; Obstacles() keeps them as boxes.
constexpr Vec3 kCastle{3.4f, 0, 6.1f};
constexpr Vec3 kPost{-3.5f, 0, 6.0f};
constexpr Vec3 kUmbrellas[] = {{-4.3f, 0, 8.4f}, {4.5f, 0, 9.4f}};
// BuildBeachScenery() plants these with a fixed count of four, while the obstacle loop runs over
// the whole list. A fifth entry needs that count raised too, or it would become a box without a
// tree.
constexpr Vec3 kPalms[] = {{-5.4f, 0, 10.6f}, {5.9f, 0, 11.6f}, {-8.5f, 0, 15.0f}, {9.5f, 0, 17.0f}};
constexpr Vec3 kTower{2.6f, 0, 12.4f};

void Ground(Transform& t) {
    AddPart(t, "Sand",
            SharedMesh("Beach/Sand",
                       [] {
                           return MeshBuilder::Plane({120, 40});
                       }),
            Paint(kSand), {0, 0, 2});
    // The play patch: dry, paler sand with ripples the wind left across it.
    AddPart(t, "DrySand",
            SharedMesh("Beach/DrySand",
                       [] {
                           return MeshBuilder().AddRoundedBox({10, 0.02f, 14}, 0.01f).Build("DrySand");
                       }),
            Paint(kDrySand), {0, 0, 1.0f});
    auto ripple = SharedMesh("Beach/Ripple", [] { return MeshBuilder::Plane({9, 0.18f}); });
    // The dry patch is 0.02 thick and centred on the ground, so its top lies at 0.01; a height of
    // 0.012 puts the ripples just above it and avoids flicker. They run from z -1.5 to 8.7 in
    // steps of 1.7.
    for (int i = 0; i < 7; ++i)
        AddPart(t, "Ripple", ripple, Paint(kRipple), {0.3f * Scatter(i + 40), 0.012f, -1.5f + 1.7f * i},
                {0, 4 * (Scatter(i + 50) - 0.5f), 0});
}

// The sea from the water line to the horizon, with two lines of foam that wash up and back.
void Sea(Transform& t) {
    // The sand is 40 deep around z 2 and so ends at 22, exactly where the sea, 120 deep around 82,
    // begins. Resize one without the other and a gap or an overlap appears.
    AddPart(t, "Sea",
            SharedMesh("Beach/Sea",
                       [] {
                           return MeshBuilder::Plane({240, 120});
                       }),
            Paint(kSea), {0, 0.01f, 82});
    // Spans z 18 to 22, over the last strip of sand, and lies at 0.015 to stay above it.
    AddPart(t, "Shallows",
            SharedMesh("Beach/Shallows",
                       [] {
                           return MeshBuilder::Plane({240, 4});
                       }),
            Paint(kShallows), {0, 0.015f, 20});
    auto foam = SharedMesh("Beach/Foam", [] {
        return MeshBuilder().AddRoundedBox({60, 0.03f, 0.5f}, 0.01f).Build("Foam");
    });
    // The lines rest at z 18.2 and 20.8, both over the shallows. Their periods, 5.5 and 6.5,
    // differ so that they do not wash in step.
    for (int i = 0; i < 2; ++i) {
        auto& line = AddPart(t, "Foam", foam, Paint(kFoam), {0, 0.02f, 18.2f + 2.6f * i});
        auto& wash = line.AddComponent<Bob>();
        wash.amplitude = {0, 0, 0.6f};
        wash.period = 5.5f + i;
        wash.phase = 0.4f * i;
    }
    // A headland far off on the left, an island on the right.
    auto hill =
        SharedMesh("Beach/Headland", [] { return MeshBuilder().AddSphere(1.0f, 16, 8).Build("Hill"); });
    // Both hills are one unit sphere, stretched and sunk until just a cap shows: the headland
    // peaks at -4 + 10 = 6, the island at -2 + 5 = 3. The sea reaches z 142, so there is water
    // behind them.
    AddPart(t, "Headland", hill, Paint(Hex(0x5DAF5A)), {-38, -4, 95}, {}, {30, 10, 10});
    AddPart(t, "Island", hill, Paint(Hex(0x73BF62)), {30, -2, 110}, {}, {14, 5, 6});
}

// Size, turn and lean sit on the pivot, so the meshes depend on no argument and serve every palm.
// The turn is seeded from x: 5.9 gives 59 + 7 = 66.
void Palm(Transform& t, Vec3 at, float size, float lean) {
    auto& palm = AddPivot(t, "Palm", at, {0, 360 * Scatter(static_cast<int>(at.x * 10) + 7), lean});
    palm.transform().SetLocalScale(Vec3{size});
    auto trunk = SharedMesh("Beach/PalmTrunk", [] {
        // The offset grows with the square of i: ring 5 sits 0.06 * 25 / 5 = 0.3 out, at height
        // 2.47, tilted 20 degrees. Rings are 0.46 tall but 0.45 apart, so they overlap slightly
        // and leave no gaps along the curve.
        MeshBuilder mb;
        // Rings that lean further out toward the top, for the palm's curve.
        for (int i = 0; i < 6; ++i)
            mb.Place({0.06f * i * i / 5.0f, 0.45f * i + 0.22f, 0}, EulerToQuat({0, 0, -4.0f * i}))
                .AddFrustum(0.2f - 0.015f * i, 0.17f - 0.015f * i, 0.46f, 8);
        return mb.Build("PalmTrunk");
    });
    auto crown = SharedMesh("Beach/PalmCrown", [] {
        MeshBuilder mb;
        for (int i = 0; i < 7; ++i) {
            // Seven fronds, about 51 degrees apart. The yaw of -a points each one's long axis
            // outward and the -18 droops its tip. A frond is 0.96 long to either side of a centre
            // 0.75 out, so the inner ends cross and close the middle.
            const float a = 360.0f * i / 7;
            mb.Place({0.75f * std::cos(glm::radians(a)), -0.1f, 0.75f * std::sin(glm::radians(a))},
                     EulerToQuat({0, -a, -18}), {1.6f, 0.12f, 0.45f})
                .AddSphere(0.6f, 8, 4);
        }
        return mb.Build("PalmCrown");
    });
    AddPart(palm.transform(), "Trunk", trunk, Paint(kPalmTrunk));
    // The offset follows the trunk's curve, whose top ring ends near x 0.38 and height 2.69.
    // Change the ring formula and the crown and coconuts must move with it.
    AddPart(palm.transform(), "Crown", crown, Paint(kFrond), {0.48f, 2.85f, 0});
    auto nut =
        SharedMesh("Beach/Coconut", [] { return MeshBuilder().AddSphere(0.1f, 8, 6).Build("Coconut"); });
    // Steps of 2.1 radians are close to a third of a turn, which spaces the three nuts almost
    // evenly around the crown's centre.
    for (int i = 0; i < 3; ++i)
        AddPart(palm.transform(), "Coconut", nut, Paint(Hex(0x6B4A2B)),
                {0.48f + 0.14f * std::cos(2.1f * i), 2.72f, 0.14f * std::sin(2.1f * i)});
}

void Umbrella(Transform& t, Vec3 at, Color canopy, int i) {
    // The index picks the side: umbrella 0 leans toward +x and umbrella 1 toward -x, each over its
    // own towel. The towel hangs from t rather than this pivot, so it stays flat on the sand.
    auto& u = AddPivot(t, "Umbrella", at, {0, 0, 6 * (i ? 1.0f : -1.0f)});
    AddPart(u.transform(), "Pole",
            SharedMesh("Beach/Pole", [] { return MeshBuilder().AddCylinder(0.035f, 2.3f, 6).Build("Pole"); }),
            Paint(Hex(0xFFFFFF)), {0, 1.15f, 0});
    AddPart(u.transform(), "Canopy",
            SharedMesh("Beach/Canopy",
                       [] { return MeshBuilder().AddFrustum(1.15f, 0.06f, 0.5f, 10).Build("Canopy"); }),
            Paint(canopy), {0, 2.05f, 0});
    // A towel on the sand in its shade.
    AddPart(t, "Towel",
            SharedMesh("Beach/Towel",
                       [] {
                           return MeshBuilder::Box({0.9f, 0.02f, 1.8f});
                       }),
            Paint(i ? Hex(0x5B8DEF) : Hex(0xFF8FB1)), at + Vec3{i ? -0.9f : 0.9f, 0.01f, -0.3f},
            {0, 15.0f * (i ? 1 : -1), 0});
}

void Castle(Transform& t) {
    auto& c = AddPivot(t, "SandCastle", kCastle, {0, -20, 0});
    const auto sand = Paint(Hex(0xE2BF7E));
    AddPart(c.transform(), "Keep",
            SharedMesh("Beach/Keep",
                       [] {
                           return MeshBuilder::Box({0.8f, 0.35f, 0.8f});
                       }),
            sand, {0, 0.175f, 0});
    auto tower = SharedMesh("Beach/Tower", [] {
        return MeshBuilder()
            .AddCylinder(0.14f, 0.55f, 8)
            .Place({0, 0.38f, 0})
            .AddFrustum(0.17f, 0, 0.22f, 8)
            .Build("Tower");
    });
    // The two low bits of i pick the corner: 0 is (-, -), 1 is (+, -), 2 is (-, +) and 3 is (+,
    // +). The keep is 0.8 wide, so 0.4 puts each tower's axis on a corner.
    for (int i = 0; i < 4; ++i)
        AddPart(c.transform(), "Tower", tower, sand,
                {(i % 2 ? 0.4f : -0.4f), 0.275f, (i / 2 ? 0.4f : -0.4f)});
    AddPart(c.transform(), "Bucket",
            SharedMesh("Beach/Bucket",
                       [] { return MeshBuilder().AddFrustum(0.13f, 0.17f, 0.26f, 10).Build("Bucket"); }),
            Paint(Hex(0xFF5A4F)), {-0.75f, 0.13f, -0.3f});
}

void Tower(Transform& t) {
    auto& tower = AddPivot(t, "LifeguardTower", kTower, {0, -12, 0});
    const auto white = Paint(Hex(0xFFFFFF));
    auto leg = SharedMesh("Beach/TowerLeg", [] { return MeshBuilder::Box({0.1f, 1.6f, 0.1f}); });
    for (int i = 0; i < 4; ++i)
        AddPart(tower.transform(), "Leg", leg, white,
                {(i % 2 ? 0.55f : -0.55f), 0.8f, (i / 2 ? 0.45f : -0.45f)});
    // The legs are 1.6 tall and the hut 0.8 around height 2.0, so its floor meets their tops at
    // 1.6.
    AddPart(tower.transform(), "Hut",
            SharedMesh("Beach/Hut",
                       [] {
                           return MeshBuilder::Box({1.3f, 0.8f, 1.1f});
                       }),
            Paint(Hex(0xFF6B57)), {0, 2.0f, 0});
    // A four-sided cone of radius 1 is a pyramid with sides of about 1.41, enough to overhang the
    // 1.3 by 1.1 hut once the 45 degree turn squares it up.
    AddPart(
        tower.transform(), "Roof",
        SharedMesh("Beach/Roof", [] { return MeshBuilder().AddFrustum(1.0f, 0.0f, 0.45f, 4).Build("Roof"); }),
        white, {0, 2.6f, 0}, {0, 45, 0});
}

void Rocks(Transform& t) {
    auto rock = SharedMesh("Beach/Rock", [] { return MeshBuilder().AddSphere(0.5f, 10, 6).Build("Rock"); });
    // The first three numbers are the place, w is the size. Rock 0 is 1.4 * 0.6 = 0.84 tall around
    // height 0.1, so its top is at 0.52.
    const Vec4 rocks[] = {{-6.5f, 0.1f, 14.5f, 1.4f}, {-5.4f, 0.05f, 15.4f, 0.8f}, {7.2f, 0.1f, 15.0f, 1.2f}};
    for (int i = 0; i < 3; ++i)
        AddPart(t, "Rock", rock, Paint(kRock), Vec3(rocks[i]), {0, 50.0f * i, 0},
                {rocks[i].w * 1.3f, rocks[i].w * 0.6f, rocks[i].w});
    // Driftwood posts: one stands beside the lane, where a bird may come to land.
    AddPart(t, "Post",
            SharedMesh("Beach/Post", [] { return MeshBuilder().AddCylinder(0.12f, 0.86f, 8).Build("Post"); }),
            Paint(kWood), kPost + Vec3{0, 0.43f, 0});
}

// Shells and starfish in the foreground sand, too low to be in the food's way.
void Shells(Transform& t) {
    auto star = SharedMesh("Beach/Starfish", [] {
        MeshBuilder mb;
        for (int i = 0; i < 5; ++i)
            mb.Place({0, 0.01f, 0}, EulerToQuat({0, 72.0f * i, 0}))
                .Place({0.06f, 0.01f, 0})
                .AddBox({0.12f, 0.02f, 0.04f});
        return mb.Build("Starfish");
    });
    auto shell =
        SharedMesh("Beach/Shell", [] { return MeshBuilder().AddSphere(0.06f, 6, 4).Build("Shell"); });
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        // Odd and even indices take opposite signs of x. Seeds 600 to 605 and 610 to 615 do not
        // overlap, so x and z are drawn separately.
        const Vec3 at{side * (1.0f + 1.4f * Scatter(i + 600)), 0.01f, -2.6f + 3.0f * Scatter(i + 610)};
        if (i < 2)
            AddPart(t, "Starfish", star, Paint(Hex(0xFF8A5B)), at, {0, 40.0f * i, 0});
        else
            AddPart(t, "Shell", shell, Paint(i % 3 ? Hex(0xFFE4EC) : Hex(0xFFF6E0)), at, {}, {1, 0.4f, 0.8f});
    }
}

}  // namespace

void BuildBeachScenery(Transform& parent) {
    auto& beach = AddPivot(parent, "Scenery");
    Transform& t = beach.transform();
    // A high, white midday sun from behind the player's right shoulder; the sea and the sky light the shade.
    BuildSunlight(t, {38, -22, 0}, Hex(0xFFF6E6), 0.8f, Hex(0x84909C));
    BuildSkyBackdrop(t, "BeachSky", Hex(0xE8FAFF), Hex(0x34A7F2));
    Ground(t);
    Sea(t);
    // The list runs from near to far, so the palms further back are larger, from 1.0 up to 1.45,
    // and neighbours in the list lean opposite ways.
    for (int i = 0; i < 4; ++i) Palm(t, kPalms[i], 1.0f + 0.15f * i, i % 2 ? -8.0f : 8.0f);
    Umbrella(t, kUmbrellas[0], Hex(0xFF6B6B), 0);
    Umbrella(t, kUmbrellas[1], Hex(0xFFC93C), 1);
    Castle(t);
    Tower(t);
    Rocks(t);
    Shells(t);
    BuildDriftingClouds(t);
    // Stays last, after the helpers have added their parts under t.
    StaticBatching::Combine(t);
}

void BuildBeachObstacles(Transform& parent) {
    Transform& obstacles = BuildObstacleGroup(parent);
    // Boxes are placed by their centre, hence the y offsets of half the height: the post is 0.86
    // tall, so its box sits at 0.43.
    auto box = [&](Vec3 at, Vec3 size) { AddObstacleBox(obstacles, at, size); };
    box(kCastle + Vec3{0, 0.3f, 0}, {1.1f, 0.6f, 1.1f});
    box(kPost + Vec3{0, 0.43f, 0}, {0.3f, 0.86f, 0.3f});
    for (Vec3 at : kUmbrellas) box(at + Vec3{0, 1, 0}, {0.2f, 2, 0.2f});
    for (Vec3 at : kPalms) box(at + Vec3{0, 1, 0}, {0.5f, 2, 0.5f});
    // One box fills the space between the legs too, so animals go around the tower and not beneath
    // the hut.
    box(kTower + Vec3{0, 0.8f, 0}, {1.4f, 1.6f, 1.2f});
}

void BuildBeachDecorations(Transform& parent) {
    auto& decor = GameObject::Create("Decorations", &parent);
    Transform& d = decor.transform();
    // Crabs scuttling sideways on their stretches of sand.
    auto body = SharedMesh("Beach/Crab", [] {
        MeshBuilder mb;
        mb.Place({0, 0.07f, 0}, Quat{1, 0, 0, 0}, {1, 0.5f, 0.75f}).AddSphere(0.13f, 8, 6);
        for (float side : {-1.0f, 1.0f}) mb.Place({side * 0.15f, 0.09f, -0.1f}).AddSphere(0.05f, 6, 4);
        return mb.Build("Crab");
    });
    const Vec3 crabs[] = {{-2.9f, 0, 11.6f}, {1.4f, 0, 10.4f}, {4.1f, 0, 5.0f}};
    for (int i = 0; i < 3; ++i) {
        auto& crab = AddPart(d, "Crab", body, Paint(Hex(0xF0553C)), crabs[i], {0, 180 + 20.0f * i, 0});
        // Reach and period grow with i, 0.7 in 5 up to 1.3 in 8, so the crabs never look like one
        // group moving together.
        auto& walk = crab.AddComponent<Bob>();
        walk.amplitude = {0.7f + 0.3f * i, 0, 0};
        walk.period = 5 + 1.5f * i;
        walk.phase = 0.3f * i;
    }
    // A beach ball bouncing behind the lane.
    auto& ball =
        AddPart(d, "BeachBall",
                SharedMesh("Beach/Ball", [] { return MeshBuilder().AddSphere(0.25f, 12, 8).Build("Ball"); }),
                Paint(Hex(0xFFFFFF)), {-1.6f, 0.25f, 9.6f});
    auto& bounce = ball.AddComponent<Bob>();
    bounce.amplitude = {0, 0.3f, 0};
    bounce.period = 1.3f;
    // The ring reaches 0.24 + 0.03 = 0.27, just outside the ball's radius of 0.25, so it shows. As
    // a child of the ball it bounces along.
    AddPart(ball.transform(), "Band",
            SharedMesh("Beach/BallBand",
                       [] { return MeshBuilder().AddTorus(0.24f, 0.03f, 16, 4).Build("Band"); }),
            Paint(Hex(0x3C7DF0)), {}, {90, 0, 0});
    // A sailing boat far out, rocking on the swell as it crosses.
    auto& boat = AddPivot(d, "Boat", {-10, 0, 45});
    // Two motions on two objects: the slow drift moves the whole boat, while the short bob below
    // belongs to the hull alone.
    auto& drift = boat.AddComponent<Bob>();
    drift.amplitude = {6, 0, 0};
    drift.period = 60;
    auto& hull =
        AddPart(boat.transform(), "Hull",
                SharedMesh("Beach/Hull", [] { return MeshBuilder().AddSphere(1.0f, 10, 4).Build("Hull"); }),
                Paint(Hex(0xFFFFFF)), {0, 0.2f, 0}, {}, {2.2f, 0.5f, 0.8f});
    auto& rock = hull.AddComponent<Bob>();
    rock.amplitude = {0, 0.15f, 0};
    rock.period = 2.8f;
    // The sail spans heights 0.3 to 3.5 and the hull reaches 0.7, so its foot stays hidden inside
    // the hull despite the 0.15 bob.
    AddPart(
        boat.transform(), "Sail",
        SharedMesh("Beach/Sail", [] { return MeshBuilder().AddFrustum(1.0f, 0.0f, 3.2f, 3).Build("Sail"); }),
        Paint(Hex(0xFF6B57)), {0, 1.9f, 0}, {0, 30, 0}, {1, 1, 0.2f});
    // Gulls: one on the tower's roof, one on a rock by the water.
    BuildPerchedBird(d, kTower + Vec3{0, 2.95f, 0}, 190, "Gull");
    // Just above the top of the first rock in Rocks(); move that rock and this place must follow.
    BuildPerchedBird(d, {-6.3f, 0.6f, 14.4f}, 150, "Gull");
}

}  // namespace content
