/*
 * Builds a kitchen room from three independent entry points, each hanging its own group under the
 * given parent. The scenery pass places floor, wall, counters and furniture, then hands that whole
 * tree to static batching. The obstacle pass lays plain boxes over the larger pieces, and the
 * decoration pass adds steam, a lamp, a cat and a bird. All three read the same position
 * constants, so changing one moves a piece together with its box and whatever stands on it. Sizes
 * and some x positions are repeated as literals and have to be changed in each place by hand.
 */
#include "content/KitchenScenery.h"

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

const Color kTileLight = Hex(0xFFF4E2);
const Color kTileDark = Hex(0x9CD8C6);
const Color kWall = Hex(0xFFE9B8);
const Color kCabinet = Hex(0x7DB4DE);
const Color kCounterTop = Hex(0xF3F1EE);
const Color kWood = Hex(0xC9874E);
const Color kChrome = Hex(0xD9DEE3);

// The back of the room: the wall's face, and the counters in front of it.
constexpr float kWallZ = 13.2f;
// Centre line of the counters. The 0.7 deep cabinet spans z 12.1 to 12.8, which leaves 0.4 between
// its back and the wall's face.
constexpr float kCounterZ = 12.45f;
// These anchors lie on the floor (y = 0). Users add the height of each part's centre, usually half
// its size when it stands on the floor.
constexpr Vec3 kTable{-4.5f, 0, 8.2f};
constexpr Vec3 kChair{-3.5f, 0, 6.0f};  // its back is where a bird comes to land
constexpr Vec3 kDresser{4.9f, 0, 8.4f};
constexpr Vec3 kFridge{-5.3f, 0, 12.2f};
constexpr Vec3 kPlant{3.8f, 0, 5.6f};

// A floor of chequered tiles: one mesh of every dark tile over the light floor.
void Floor(Transform& t) {
    AddPart(t, "Floor",
            SharedMesh("Kitchen/Floor",
                       [] {
                           return MeshBuilder::Plane({60, 40});
                       }),
            Paint(kTileLight), {0, 0, 4});
    auto tiles = SharedMesh("Kitchen/Tiles", [] {
        MeshBuilder mb;
        // The grid covers x from -8 to 8 and z from -6 to 14, and 160 of its 320 cells get a quad.
        // Negative sums work too: an odd one leaves -1, which is still not 0. The half offsets
        // centre a quad in its cell, and the 90 degree turn lays it flat.
        for (int x = -8; x < 8; ++x)
            for (int z = -6; z < 14; ++z)
                if ((x + z) % 2 == 0)
                    mb.Place({x + 0.5f, 0, z + 0.5f}, EulerToQuat({90, 0, 0})).AddQuad({1, 1});
        return mb.Build("Tiles");
    });
    // Lifted by 0.005 so that the tiles do not flicker against the floor in the same plane. The
    // rug's top, at 0.02, lies above both.
    AddPart(t, "Tiles", tiles, Paint(kTileDark), {0, 0.005f, 0});
    // A round rug under the table.
    AddPart(t, "Rug",
            SharedMesh("Kitchen/Rug", [] { return MeshBuilder().AddCylinder(1.0f, 0.02f, 20).Build("Rug"); }),
            Paint(Hex(0xF08A7E)), kTable + Vec3{0, 0.01f, 0}, {}, {1.6f, 1, 1.9f});
}

// The back wall with a window on a garden sky, upper cupboards and a clock.
void Wall(Transform& t) {
    AddPart(t, "Wall",
            SharedMesh("Kitchen/Wall",
                       [] {
                           return MeshBuilder::Box({40, 12, 0.3f});
                       }),
            Paint(kWall), {0, 6, kWallZ + 0.15f});
    AddPart(t, "Window",
            SharedMesh("Kitchen/Pane",
                       [] {
                           return MeshBuilder::Box({3.2f, 2.0f, 0.05f});
                       }),
            Paint(Hex(0xA8DEFF), "Unlit/Texture"), {0, 3.3f, kWallZ - 0.01f});
    // A cube of side 1, so the scale given to each part is its size. Frame, curtains, cupboards
    // and clock hand all share it.
    auto bar = SharedMesh("Kitchen/Frame", [] { return MeshBuilder::Box({1, 1, 1}); });
    const auto white = Paint(Hex(0xFFFFFF));
    for (float y : {2.25f, 4.35f})
        AddPart(t, "Frame", bar, white, {0, y, kWallZ - 0.05f}, {}, {3.4f, 0.12f, 0.1f});
    for (float x : {-1.65f, 0.0f, 1.65f})
        AddPart(t, "Frame", bar, white, {x, 3.3f, kWallZ - 0.05f}, {}, {0.12f, 2.2f, 0.1f});
    // Curtains hang beside the window and sway a little in its draught.
    for (float side : {-1.0f, 1.0f}) {
        auto& curtain = AddPart(t, "Curtain", bar, Paint(Hex(0xFF9BB0)), {side * 2.05f, 3.3f, kWallZ - 0.12f},
                                {}, {0.55f, 2.5f, 0.06f});
        auto& sway = curtain.AddComponent<Bob>();
        // The sign mirrors the sway, so the two curtains move in opposite directions.
        sway.amplitude = {0.04f * side, 0, 0};
        sway.period = 4.5f;
    }
    for (float x : {-4.6f, -3.3f, 3.3f, 4.6f}) {
        AddPart(t, "Cupboard", bar, Paint(kCabinet), {x, 3.4f, kWallZ - 0.3f}, {}, {1.2f, 1.2f, 0.6f});
        // The knob sits on the side nearer the middle of the room: the cupboard at -4.6 gets it at
        // -4.15, the one at 4.6 at 4.15.
        AddPart(t, "Knob", bar, Paint(kChrome), {x + (x < 0 ? 0.45f : -0.45f), 3.0f, kWallZ - 0.61f}, {},
                {0.06f, 0.2f, 0.04f});
    }
    AddPart(
        t, "Clock",
        SharedMesh("Kitchen/Clock", [] { return MeshBuilder().AddCylinder(0.4f, 0.06f, 16).Build("Clock"); }),
        white, {0, 5.1f, kWallZ - 0.05f}, {90, 0, 0});
    // The pivot is the clock's centre. The bar is 0.3 long and raised by 0.15, so its lower end
    // stays on the pivot while it turns.
    auto& hand = AddPivot(t, "ClockHand", {0, 5.1f, kWallZ - 0.1f});
    AddPart(hand.transform(), "Hand", bar, Paint(Hex(0x2F2A3A)), {0, 0.15f, 0}, {}, {0.04f, 0.3f, 0.02f});
    auto& tick = hand.AddComponent<Spin>();
    tick.axis = {0, 0, 1};
    // 360 degrees in 60 seconds; the minus sign makes it run clockwise as seen from the room.
    tick.degreesPerSecond = -6;  // a second hand
}

// Counters along the back wall with a stove and a sink, and a fridge in the corner.
void Counters(Transform& t) {
    // Furniture() asks for the same key with the same cube, so keep the two builders identical.
    auto block = SharedMesh("Kitchen/Block", [] { return MeshBuilder::Box({1, 1, 1}); });
    AddPart(t, "Counter", block, Paint(kCabinet), {0, 0.45f, kCounterZ}, {}, {9.6f, 0.9f, 0.7f});
    // Rests on the cabinet at 0.9 and ends at 0.96. Its front edge, at z 12.03, overhangs the door
    // fronts at 12.08.
    AddPart(t, "CounterTop", block, Paint(kCounterTop), {0, 0.93f, kCounterZ - 0.02f}, {},
            {9.8f, 0.06f, 0.8f});
    // Door fronts and their knobs.
    auto knob = SharedMesh("Kitchen/Knob", [] { return MeshBuilder().AddSphere(0.04f, 6, 4).Build("Knob"); });
    for (int i = 0; i < 8; ++i) {
        // Eight doors from -4.2 to 4.2. At 1.05 wide on a 1.2 step they leave gaps of 0.15, and
        // the outer edges at 4.725 stay within the cabinet's 4.8.
        const float x = -4.2f + 1.2f * i;
        AddPart(t, "Door", block, Paint(Hex(0x92C2E6)), {x, 0.45f, kCounterZ - 0.36f}, {},
                {1.05f, 0.75f, 0.02f});
        AddPart(t, "Knob", knob, Paint(kChrome), {x + 0.4f, 0.7f, kCounterZ - 0.39f});
    }
    AddPart(t, "Stove", block, Paint(Hex(0x3A3A46)), {2.4f, 0.97f, kCounterZ}, {}, {1.2f, 0.03f, 0.6f});
    // The pot's centre is the stove's top (0.985) plus half the pot's height (0.175). The steam in
    // BuildKitchenDecorations repeats this x of 2.4, so move both together.
    AddPart(
        t, "Pot",
        SharedMesh("Kitchen/Pot", [] { return MeshBuilder().AddCylinder(0.28f, 0.35f, 14).Build("Pot"); }),
        Paint(Hex(0xE8503A)), {2.4f, 1.16f, kCounterZ});
    AddPart(
        t, "Tap",
        SharedMesh("Kitchen/Tap", [] { return MeshBuilder().AddTorus(0.18f, 0.03f, 12, 4).Build("Tap"); }),
        Paint(kChrome), {-1.6f, 1.1f, kCounterZ + 0.2f}, {0, 0, 0}, {1, 1, 0.5f});
    AddPart(t, "Fridge", block, Paint(Hex(0xEAF3F6)), kFridge + Vec3{0, 1.05f, 0}, {}, {1.1f, 2.1f, 0.8f});
    AddPart(t, "Handle", block, Paint(kChrome), kFridge + Vec3{0.42f, 1.2f, -0.42f}, {},
            {0.05f, 0.6f, 0.05f});
}

void Furniture(Transform& t) {
    auto block = SharedMesh("Kitchen/Block", [] { return MeshBuilder::Box({1, 1, 1}); });
    const auto wood = Paint(kWood);
    auto& table = AddPivot(t, "Table", kTable);
    AddPart(table.transform(), "Top", block, wood, {0, 0.76f, 0}, {}, {1.4f, 0.08f, 2.0f});
    // i % 2 picks the side in x and i / 2 the end in z, so 0 to 3 reach all four corners. The legs
    // end at 0.72, the underside of the top.
    for (int i = 0; i < 4; ++i)
        AddPart(table.transform(), "Leg", block, wood,
                {(i % 2 ? 0.6f : -0.6f), 0.36f, (i / 2 ? 0.88f : -0.88f)}, {}, {0.08f, 0.72f, 0.08f});
    auto fruit =
        SharedMesh("Kitchen/Fruit", [] { return MeshBuilder().AddSphere(0.09f, 8, 6).Build("Fruit"); });
    const Color fruits[] = {Hex(0xFF4D4D), Hex(0xFFB52E), Hex(0x8BD34A)};
    for (int i = 0; i < 3; ++i)
        AddPart(table.transform(), "Fruit", fruit, Paint(fruits[i]),
                {0.12f * (i - 1), 0.88f, 0.06f * (i % 2)});
    // The turn is on the pivot, so seat, back and legs keep their places relative to each other.
    auto& chair = AddPivot(t, "Chair", kChair, {0, 20, 0});
    const auto red = Paint(Hex(0xE85D5D));
    AddPart(chair.transform(), "Seat", block, red, {0, 0.45f, 0}, {}, {0.5f, 0.06f, 0.5f});
    AddPart(chair.transform(), "Back", block, red, {0, 0.66f, 0.22f}, {}, {0.5f, 0.42f, 0.05f});
    for (int i = 0; i < 4; ++i)
        AddPart(chair.transform(), "Leg", block, red,
                {(i % 2 ? 0.21f : -0.21f), 0.21f, (i / 2 ? 0.21f : -0.21f)}, {}, {0.05f, 0.42f, 0.05f});
    // A dresser with plates on the right.
    AddPart(t, "Dresser", block, Paint(Hex(0xB8D98A)), kDresser + Vec3{0, 0.9f, 0}, {}, {0.6f, 1.8f, 2.2f});
    auto plate =
        SharedMesh("Kitchen/Plate", [] { return MeshBuilder().AddCylinder(0.2f, 0.03f, 12).Build("Plate"); });
    // The dresser's face toward the room is at -0.3 in x; the plates sit just outside it, tipped
    // 80 degrees to stand almost upright.
    for (int i = 0; i < 3; ++i)
        AddPart(t, "Plate", plate, Paint(Hex(0xFFFFFF)), kDresser + Vec3{-0.31f, 1.35f, -0.6f + 0.6f * i},
                {0, 0, 80});
    // A potted plant on the floor.
    AddPart(t, "Pot",
            SharedMesh("Kitchen/PlantPot",
                       [] { return MeshBuilder().AddFrustum(0.2f, 0.26f, 0.4f, 10).Build("Pot"); }),
            Paint(Hex(0xD2744A)), kPlant + Vec3{0, 0.2f, 0});
    AddPart(t, "Leaves",
            SharedMesh("Kitchen/Leaves",
                       [] {
                           MeshBuilder mb;
                           // Each clump turns 1.6 radians (about 92 degrees) and climbs 0.1 from
                           // the last, a loose spiral. The lowest reaches down to 0.38, just
                           // inside the pot's rim at 0.4.
                           for (int i = 0; i < 4; ++i)
                               mb.Place({0.15f * std::cos(1.6f * i), 0.1f * i, 0.15f * std::sin(1.6f * i)})
                                   .AddSphere(0.22f, 8, 6);
                           return mb.Build("Leaves");
                       }),
            Paint(Hex(0x4FB543)), kPlant + Vec3{0, 0.6f, 0});
}

}  // namespace

void BuildKitchenScenery(Transform& parent) {
    auto& kitchen = AddPivot(parent, "Scenery");
    Transform& t = kitchen.transform();
    // Warm ceiling light from above the player, and a bright room around it.
    BuildSunlight(t, {55, -12, 0}, Hex(0xFFE7C4), 0.62f, Hex(0x948A7E));
    Floor(t);
    Wall(t);
    Counters(t);
    Furniture(t);
    // Runs last, when every part is in the tree. Decorations belong to a separate object, so they
    // are not part of what is combined here.
    StaticBatching::Combine(t);
}

void BuildKitchenObstacles(Transform& parent) {
    Transform& obstacles = BuildObstacleGroup(parent);
    // `at` is the box's centre, so a box standing on the floor needs y at half its height.
    auto box = [&](Vec3 at, Vec3 size) { AddObstacleBox(obstacles, at, size); };
    // Takes the footprint of the overhanging counter top, 9.8 by 0.8, rather than that of the
    // narrower cabinet.
    box({0, 0.45f, kCounterZ}, {9.8f, 0.9f, 0.8f});
    box(kFridge + Vec3{0, 1.05f, 0}, {1.1f, 2.1f, 0.8f});
    box(kTable + Vec3{0, 0.4f, 0}, {1.4f, 0.8f, 2.0f});
    box(kChair + Vec3{0, 0.45f, 0}, {0.55f, 0.9f, 0.55f});
    box(kDresser + Vec3{0, 0.9f, 0}, {0.6f, 1.8f, 2.2f});
    box(kPlant + Vec3{0, 0.4f, 0}, {0.55f, 0.8f, 0.55f});
}

void BuildKitchenDecorations(Transform& parent) {
    auto& decor = GameObject::Create("Decorations", &parent);
    Transform& d = decor.transform();
    // Steam rising from the pot, puff after puff.
    auto puff =
        SharedMesh("Kitchen/Steam", [] { return MeshBuilder().AddSphere(0.12f, 8, 6).Build("Steam"); });
    // Puffs start at heights 1.55, 1.8 and 2.05, drifting from x 2.32 to 2.48.
    for (int i = 0; i < 3; ++i) {
        auto& p = AddPart(d, "Steam", puff, Paint(Hex(0xFFFFFF)),
                          {2.4f + 0.08f * (i - 1), 1.55f + 0.25f * i, kCounterZ});
        auto& rise = p.AddComponent<Bob>();
        rise.amplitude = {0.05f, 0.18f, 0};
        rise.period = 1.6f;
        rise.phase = 0.33f * i;
        auto& swell = p.AddComponent<Pulse>();
        swell.amount = 0.25f;
        swell.period = 1.6f;
        // Same period and phase as the rise, so swelling and rising stay in step within a puff,
        // while the 0.33 steps keep the three puffs apart.
        swell.phase = 0.33f * i;
    }
    // A lamp swinging slowly over the room.
    auto& lamp = AddPivot(d, "Lamp", {0.8f, 5.6f, 10.5f});
    // Moves the pivot where cord and shade meet, so both swing as one.
    auto& swing = lamp.AddComponent<Bob>();
    swing.amplitude = {0.12f, 0, 0};
    swing.period = 3.6f;
    AddPart(
        lamp.transform(), "Cord",
        SharedMesh("Kitchen/Cord", [] { return MeshBuilder().AddCylinder(0.015f, 1.2f, 4).Build("Cord"); }),
        Paint(Hex(0x2F2A3A)), {0, 0.6f, 0});
    AddPart(lamp.transform(), "Shade",
            SharedMesh("Kitchen/Shade",
                       [] { return MeshBuilder().AddFrustum(0.45f, 0.12f, 0.4f, 12).Build("Shade"); }),
            Paint(Hex(0xFFD35C)), {0, -0.2f, 0});
    // The house cat on its rounds, and a budgie on the dresser and on the chair's back.
    BuildCatWalker(d, {2.6f, 0, 7.2f}, AddPivot(d, "CatGoal", {1.5f, 0, 6.0f}).transform(),
                   AddPivot(d, "CatSecond", {-2.2f, 0, 9.8f}).transform());
    // The dresser's top is at 1.8, so the bird is placed 0.02 above it; 0.5 along z is well within
    // the half length of 1.1.
    BuildPerchedBird(d, kDresser + Vec3{0, 1.82f, 0.5f}, 240);
}

}  // namespace content
