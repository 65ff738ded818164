/*
 * Builds toy animals out of a few shared meshes, each stretched, turned and coloured into a part.
 * BuildAnimalModel picks the builder for a species, which hangs a "Body" pivot under the root and
 * fills it with parts and further pivots, and then scales that pivot. AnimalRig returns the paths
 * of the same pivots for the animation clips, so a pivot renamed in a builder must be renamed
 * there too. Sizes and positions inside the builders are those before the final scaling.
 */
#include "content/AnimalModels.h"

#include <string>

#include "content/ModelKit.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace content {

using namespace engine;

namespace {

// Most parts are one ball, stretched; sharing it keeps every animal to a handful of meshes. An animal is a
// few dozen pixels tall from the player's spot and its eyes a few: parts seen smaller draw coarser balls,
// each with edges of a few pixels at the size it is drawn.
std::shared_ptr<Mesh> Ball() {
    return SharedMesh("Animals/Ball", [] {
        // A radius of 0.5 makes the ball 1 across, so a part's scale is simply its size along each
        // axis.
        auto ball = MeshBuilder().AddSphere(0.5f, 14, 10).Build("AnimalBall");
        auto mid = MeshBuilder().AddSphere(0.5f, 10, 7).Build("AnimalBallMid");
        auto coarse = MeshBuilder().AddSphere(0.5f, 8, 6).Build("AnimalBallCoarse");
        auto speck = MeshBuilder().AddSphere(0.5f, 5, 4).Build("AnimalBallSpeck");
        // Each level points to the next coarser one, with limits falling 48, 24, 8. A size of 30
        // is under the first limit but not the second, so it belongs to the middle ball.
        coarse->coarser = speck;
        coarse->coarserBelow = 8;
        mid->coarser = coarse;
        mid->coarserBelow = 24;
        ball->coarser = mid;
        ball->coarserBelow = 48;
        return ball;
    });
}

std::shared_ptr<Mesh> Cone() {
    return SharedMesh("Animals/Cone", [] {
        // Raised by half its height, the cone stands on its origin, so a part is placed by its
        // base and its y scale is its length.
        return MeshBuilder().Place({0, 0.5f, 0}).AddFrustum(0.5f, 0.0f, 1.0f, 14).Build("AnimalCone");
    });
}

// A leg hanging from its hip pivot: the pivot swings, the leg and its paw follow.
std::shared_ptr<Mesh> Leg() {
    return SharedMesh("Animals/Leg", [] {
        // Moved down by half its length, the leg has its top at the origin. It therefore turns
        // about the hip, and its y scale is its length.
        auto leg = MeshBuilder().Place({0, -0.5f, 0}).AddCapsule(0.18f, 1.0f, 10, 3).Build("AnimalLeg");
        // The coarse leg has the same shift and size, so swapping the two does not move the leg.
        leg->coarser =
            MeshBuilder().Place({0, -0.5f, 0}).AddCapsule(0.18f, 1.0f, 6, 2).Build("AnimalLegCoarse");
        leg->coarserBelow = 30;
        return leg;
    });
}

void Eyes(Transform& head, float spread, float y, float z, float size) {
    for (float side : {-1.0f, 1.0f}) {
        auto& eye = AddPart(head, "Eye", Ball(), Paint(Hex(0xFFFFFF)), {side * spread, y, z}, {}, Vec3{size});
        // The pupil is a child of the eye and measured in eye sizes. Its front reaches about 0.3 +
        // 0.3 = 0.6 where the white ends at 0.5, so it shows in front instead of being swallowed.
        AddPart(eye.transform(), "Pupil", Ball(), Paint(Hex(0x1E1A24)), {0, 0.05f, 0.3f}, {}, Vec3{0.6f});
    }
}

void FourLegs(Transform& body, float hipY, float halfWidth, float halfLength, float length, float thickness,
              Color fur, Color paw) {
    // The signs place each leg: x is -1 on the left, z is 1 at the front. The names are the ones
    // AnimalRig refers to.
    const struct {
        const char* name;
        float x, z;
    } legs[] = {{"LegFL", -1, 1}, {"LegFR", 1, 1}, {"LegBL", -1, -1}, {"LegBR", 1, -1}};
    for (const auto& l : legs) {
        // The hip itself is not scaled. Length and thickness go on the leg part alone, so the paw
        // beside it keeps its own shape.
        auto& hip = AddPivot(body, l.name, {l.x * halfWidth, hipY, l.z * halfLength});
        AddPart(hip.transform(), "Leg", Leg(), Paint(fur), {}, {}, {thickness, length, thickness});
        // For the dog the leg ends at 0.34 - 0.3 = 0.04, and the paw, centred at 0.07 and 0.09
        // high, covers that end. It is 0.45 of the thickness across against the leg's 0.36, so it
        // shows all round.
        AddPart(hip.transform(), "Paw", Ball(), Paint(paw), {0, -length + 0.03f, 0.02f}, {},
                {thickness * 0.45f, thickness * 0.3f, thickness * 0.55f});
    }
}

void Dog(Transform& root) {
    const Color fur = Hex(0xC98A4B), white = Hex(0xFFF4E0), dark = Hex(0x5A3A22);
    auto& body = AddPivot(root, "Body");
    Transform& b = body.transform();
    AddPart(b, "Torso", Ball(), Paint(fur), {0, 0.42f, 0}, {}, {0.36f, 0.32f, 0.62f});
    // The chest reaches z = 0.33 and the torso only 0.31, so the white shows at the front.
    AddPart(b, "Chest", Ball(), Paint(white), {0, 0.4f, 0.16f}, {}, {0.3f, 0.27f, 0.34f});
    FourLegs(b, 0.34f, 0.11f, 0.2f, 0.3f, 0.3f, fur, white);
    // The rig does not name this pivot; it sets the tail's place and tilt, and the tail otherwise
    // follows the body.
    auto& tail = AddPivot(b, "Tail", {0, 0.5f, -0.3f}, {-35, 0, 0});
    AddPart(tail.transform(), "Tail", Cone(), Paint(fur), {}, {180, 0, 0}, {0.08f, 0.26f, 0.08f});
    AddPart(tail.transform(), "Tip", Ball(), Paint(white), {0, 0.02f, 0}, {}, Vec3{0.07f});

    auto& head = AddPivot(b, "Head", {0, 0.64f, 0.33f});
    Transform& h = head.transform();
    AddPart(h, "Skull", Ball(), Paint(fur), {}, {}, {0.3f, 0.28f, 0.3f});
    AddPart(h, "Muzzle", Ball(), Paint(white), {0, -0.05f, 0.15f}, {}, {0.18f, 0.14f, 0.2f});
    // The muzzle ends at z = 0.15 + 0.1 = 0.25, and the nose is centred there.
    AddPart(h, "Nose", Ball(), Paint(Hex(0x241C1C)), {0, -0.01f, 0.25f}, {}, {0.07f, 0.05f, 0.05f});
    Eyes(h, 0.075f, 0.05f, 0.12f, 0.07f);
    // The side's sign flips both the offset and the tilt, so the ears mirror each other.
    for (float side : {-1.0f, 1.0f})
        AddPart(h, "Ear", Ball(), Paint(dark), {side * 0.15f, -0.02f, -0.01f}, {0, 0, side * 12},
                {0.07f, 0.24f, 0.14f});
}

void Cat(Transform& root) {
    const Color fur = Hex(0x9AA3B5), stripe = Hex(0x6B7386), light = Hex(0xEEF0F5);
    auto& body = AddPivot(root, "Body");
    Transform& b = body.transform();
    AddPart(b, "Torso", Ball(), Paint(fur), {0, 0.36f, 0}, {}, {0.26f, 0.25f, 0.52f});
    // The stripes lie at z = -0.12, 0 and 0.12. Their tops at 0.49 rise just above the torso's
    // 0.485; set any lower, the middle one would sink into the fur.
    for (int i = 0; i < 3; ++i)
        AddPart(b, "Stripe", Ball(), Paint(stripe), {0, 0.45f, -0.12f + 0.12f * i}, {}, {0.2f, 0.08f, 0.06f});
    FourLegs(b, 0.3f, 0.08f, 0.17f, 0.27f, 0.22f, fur, light);
    auto& tail = AddPivot(b, "Tail", {0, 0.42f, -0.25f}, {-55, 0, 0});
    // The leg mesh hangs down from its origin, so half a turn makes it a tail that rises 0.38 from
    // its pivot, where the tip sits.
    AddPart(tail.transform(), "Tail", Leg(), Paint(fur), {}, {180, 0, 0}, {0.12f, 0.38f, 0.12f});
    AddPart(tail.transform(), "Tip", Ball(), Paint(stripe), {0, 0.38f, 0}, {}, Vec3{0.06f});

    auto& head = AddPivot(b, "Head", {0, 0.56f, 0.27f});
    Transform& h = head.transform();
    AddPart(h, "Skull", Ball(), Paint(fur), {}, {}, {0.27f, 0.24f, 0.24f});
    AddPart(h, "Cheeks", Ball(), Paint(light), {0, -0.05f, 0.08f}, {}, {0.17f, 0.1f, 0.12f});
    AddPart(h, "Nose", Ball(), Paint(Hex(0xFF8FA3)), {0, -0.02f, 0.13f}, {}, {0.04f, 0.03f, 0.03f});
    Eyes(h, 0.065f, 0.03f, 0.09f, 0.075f);
    for (float side : {-1.0f, 1.0f}) {
        auto& ear = AddPart(h, "Ear", Cone(), Paint(fur), {side * 0.08f, 0.09f, 0}, {0, 0, -side * 18},
                            {0.1f, 0.12f, 0.05f});
        // As with the pupils, the offset and size are in the ear's own units: the lining reaches
        // 0.6 forward and the ear 0.5, so the pink shows in front only.
        AddPart(ear.transform(), "Inside", Cone(), Paint(Hex(0xFFB8C6)), {0, 0.05f, 0.3f}, {}, Vec3{0.6f});
    }
}

// A goose or a duck: the same waddling shape in other colours and sizes.
void Waterfowl(Transform& root, Color feathers, Color wing, Color bill, float neck) {
    auto& body = AddPivot(root, "Body");
    Transform& b = body.transform();
    AddPart(b, "Torso", Ball(), Paint(feathers), {0, 0.36f, -0.02f}, {-8, 0, 0}, {0.32f, 0.3f, 0.48f});
    AddPart(b, "Tail", Cone(), Paint(feathers), {0, 0.42f, -0.25f}, {-110, 0, 0}, {0.14f, 0.14f, 0.08f});
    for (const auto& [name, side] : {std::pair{"WingL", -1.0f}, std::pair{"WingR", 1.0f}}) {
        // The pivot is the shoulder, and the wing hangs off it a little lower and further back, so
        // turning the pivot makes the wing flap.
        auto& pivot = AddPivot(b, name, {side * 0.15f, 0.42f, 0.02f});
        AddPart(pivot.transform(), "Wing", Ball(), Paint(wing), {side * 0.02f, -0.03f, -0.08f}, {10, 0, 0},
                {0.07f, 0.18f, 0.34f});
    }
    for (const auto& [name, side] : {std::pair{"LegL", -1.0f}, std::pair{"LegR", 1.0f}}) {
        auto& hip = AddPivot(b, name, {side * 0.08f, 0.24f, 0.02f});
        AddPart(hip.transform(), "Leg", Leg(), Paint(bill), {}, {}, {0.12f, 0.22f, 0.12f});
        AddPart(hip.transform(), "Foot", Ball(), Paint(bill), {0, -0.21f, 0.05f}, {}, {0.1f, 0.03f, 0.14f});
    }
    // The neck hangs down from its top, so a longer neck raises that top and the head with it.
    // With 0.16 the top is at 0.58 and the head at 0.62; with 0.06 they are at 0.48 and 0.52. The
    // skull's lower half of 0.07 covers the gap of 0.04.
    AddPart(b, "Neck", Leg(), Paint(feathers), {0, 0.42f + neck, 0.17f}, {12, 0, 0}, {0.5f, neck, 0.5f});
    auto& head = AddPivot(b, "Head", {0, 0.46f + neck, 0.2f});
    Transform& h = head.transform();
    AddPart(h, "Skull", Ball(), Paint(feathers), {}, {}, {0.15f, 0.14f, 0.17f});
    AddPart(h, "Bill", Ball(), Paint(bill), {0, -0.02f, 0.1f}, {}, {0.08f, 0.04f, 0.12f});
    Eyes(h, 0.05f, 0.025f, 0.04f, 0.045f);
}

void Bird(Transform& root) {
    const Color blue = Hex(0x3C8DE0), yellow = Hex(0xFFD23F);
    auto& body = AddPivot(root, "Body");
    Transform& b = body.transform();
    AddPart(b, "Torso", Ball(), Paint(blue), {0, 0.1f, 0}, {-15, 0, 0}, {0.16f, 0.15f, 0.2f});
    AddPart(b, "Breast", Ball(), Paint(yellow), {0, 0.08f, 0.04f}, {}, {0.13f, 0.12f, 0.13f});
    AddPart(b, "Tail", Cone(), Paint(blue), {0, 0.11f, -0.11f}, {-120, 0, 0}, {0.08f, 0.1f, 0.03f});
    for (const auto& [name, side] : {std::pair{"WingL", -1.0f}, std::pair{"WingR", 1.0f}}) {
        auto& pivot = AddPivot(b, name, {side * 0.07f, 0.13f, 0});
        AddPart(pivot.transform(), "Wing", Ball(), Paint(Hex(0x2A64B0)), {side * 0.01f, -0.02f, -0.03f}, {},
                {0.03f, 0.09f, 0.14f});
    }
    for (const auto& [name, side] : {std::pair{"LegL", -1.0f}, std::pair{"LegR", 1.0f}}) {
        auto& hip = AddPivot(b, name, {side * 0.03f, 0.04f, 0});
        // Hip height and leg length are both 0.04, so the legs end exactly on the ground.
        AddPart(hip.transform(), "Leg", Leg(), Paint(Hex(0xE08A3C)), {}, {}, {0.04f, 0.04f, 0.04f});
    }
    auto& head = AddPivot(b, "Head", {0, 0.2f, 0.05f});
    Transform& h = head.transform();
    AddPart(h, "Skull", Ball(), Paint(blue), {}, {}, Vec3{0.11f});
    // Turned by 90 degrees, the cone points forward. Its base at z = 0.05 is hidden in the skull,
    // whose radius is 0.055, and its tip reaches 0.1.
    AddPart(h, "Beak", Cone(), Paint(Hex(0xF29A2E)), {0, -0.005f, 0.05f}, {90, 0, 0},
            {0.035f, 0.05f, 0.035f});
    Eyes(h, 0.03f, 0.015f, 0.035f, 0.03f);
}

void BuildModel(Species species, Transform& root) {
    switch (species) {
        case Species::Dog:
            return Dog(root);
        case Species::Cat:
            return Cat(root);
        case Species::Goose:
            // The colours are feathers, wings and then bill with legs; the last number is the neck
            // length, the main difference in shape between goose and duck.
            return Waterfowl(root, Hex(0xFAFAF5), Hex(0xE3E4DE), Hex(0xFF9A2E), 0.16f);
        case Species::Duck:
            return Waterfowl(root, Hex(0x8A6A4A), Hex(0x3F8F5A), Hex(0xFFC23A), 0.06f);
        case Species::Bird:
            return Bird(root);
    }
}

}  // namespace

void BuildAnimalModel(Species species, Transform& root) {
    BuildModel(species, root);
    // Seen from the player's spot the animals read best a little larger than life beside the character.
    const float size = species == Species::Bird ? 1.6f : species == Species::Duck ? 1.0f : 1.3f;
    // The body exists only once the builder has run. Scaling it and not the root leaves anything
    // on the root, such as colliders, in plain units: the dog's head goes from 0.64 to 0.83 high,
    // its root stays at 1.
    root.Find("Body")->SetLocalScale(Vec3{size});
}

Rig AnimalRig(Species species) {
    Rig rig;
    // Paths start below the model's root, which is why everything but the body itself begins with
    // "Body/".
    rig.body = "Body";
    rig.head = "Body/Head";
    if (species == Species::Dog || species == Species::Cat) {
        rig.leftLeg = "Body/LegBL";
        rig.rightLeg = "Body/LegBR";
        // The clips swing each front leg against the hind leg of its side: diagonal pairs move together, a
        // trot.
        rig.leftArm = "Body/LegFL";
        rig.rightArm = "Body/LegFR";
    } else {
        rig.leftLeg = "Body/LegL";
        rig.rightLeg = "Body/LegR";
        // Goose, duck and bird all come here, since their builders use the same names for legs and
        // wings.
        rig.leftArm = "Body/WingL";
        rig.rightArm = "Body/WingR";
    }
    return rig;
}

}  // namespace content
