#include "content/GrumpelModel.h"

#include <cmath>
#include <numbers>

#include "content/ModelKit.h"
#include "content/VisualMotion.h"
#include "core/FaceFiles.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Texture2D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace content {

using namespace engine;
using G = GrumpelGeometry;

namespace {

const Color kFur = Hex(0xF7862A);
const Color kFurDark = Hex(0xD9611C);
const Color kBelly = Hex(0xFFE3B3);
const Color kEarInside = Hex(0xFFAE9E);

// From the player's spot the character is about 200 pixels tall: three quarters of the segments keep every
// outline within half a pixel of round there. Bigger pictures of it (the shared card, drawn at four times
// the camera's size) get the whole mesh.
std::shared_ptr<Mesh> Detailed(std::string_view key,
                               const std::function<std::shared_ptr<Mesh>(float)>& build) {
    return SharedMesh(key, 0.75f, 300.0f, build);
}

// A disc of the picture laid over the front of the head: every point is the picture's point straight in
// front of it (seen along +Z), so the picture is not distorted from the camera, and u grows to the
// camera's right (+X), v upwards.
std::shared_ptr<Mesh> FaceCap() {
    return SharedMesh("Grumpel/Face", [] {
        const float radius = G::kHeadRadius + G::kFaceLift, half = G::kFaceHalfSize;
        return MeshBuilder()
            .AddSurface(
                40, 12,
                [&](float u, float v) {
                    const float a = u * kTau, r = v * half;
                    const float x = r * std::cos(a), y = r * std::sin(a);
                    const Vec3 p{x, y, -std::sqrt(radius * radius - x * x - y * y)};
                    return SurfacePoint{p, p / radius, {0.5f + x / (2 * half), 0.5f + y / (2 * half)}};
                })
            .Build("GrumpelFace");
    });
}

void BuildHead(GameObject& head) {
    Transform& t = head.transform();
    head.AddComponent<MeshRenderer>(Detailed("Grumpel/Head",
                                             [](float d) {
                                                 return MeshBuilder()
                                                     .AddSphere(G::kHeadRadius, Segments(36, d),
                                                                Segments(24, d))
                                                     .Build("GrumpelHead");
                                             }),
                                    Paint(kFur));
    // Round ears high on the sides, a little behind the face.
    auto ear = Detailed("Grumpel/Ear", [](float d) {
        return MeshBuilder().AddSphere(0.15f, Segments(16, d), Segments(10, d)).Build("GrumpelEar");
    });
    for (float side : {-1.0f, 1.0f}) {
        auto& e = AddPart(t, side < 0 ? "EarR" : "EarL", ear, Paint(kFur), {side * 0.36f, 0.34f, 0.1f},
                          {0, 0, -side * 38}, {1, 1, 0.55f});
        AddPart(e.transform(), "Inside", ear, Paint(kEarInside), {0, 0, -0.05f}, {}, {0.62f, 0.62f, 0.5f});
    }
    // A tuft of three spikes on top, leaning back a little.
    auto spike = SharedMesh("Grumpel/Tuft", [] {
        return MeshBuilder().Place({0, 0.1f, 0}).AddFrustum(0.075f, 0.0f, 0.24f, 12).Build("GrumpelTuft");
    });
    auto& tuft = AddPivot(t, "Tuft", {0, 0.45f, 0.06f}, {12, 0, 0});
    for (float tilt : {-28.0f, 0.0f, 28.0f})
        AddPart(tuft.transform(), "Spike", spike, Paint(kFurDark), {tilt * -0.002f, 0, 0}, {0, 0, tilt},
                {1, tilt == 0 ? 1.25f : 0.95f, 1});
}

GameObject& BuildFace(Transform& head) {
    auto& face = GameObject::Create("Face", &head);
    // Its own material: the character swaps the picture and tints it, and nothing else must change.
    auto material = Material::Create("Toon/Lit");
    material->name = "Face";
    material->mainTexture = Texture2D::Load(game::DefaultFaceResource(game::Face::Neutral));
    face.AddComponent<MeshRenderer>(FaceCap(), material);
    return face;
}

void BuildBody(Transform& root) {
    auto body = Detailed("Grumpel/Body", [](float d) {
        return MeshBuilder()
            .AddSphere(0.47f, Segments(28, d), Segments(16, d))
            .Place({0, 0.3f, 0}, Quat{1, 0, 0, 0}, {1, 1.1f, 1})
            .AddSphere(0.37f, Segments(28, d), Segments(16, d))
            .Build("GrumpelBody");
    });
    auto& b = AddPart(root, "Body", body, Paint(kFur), {0, 0.66f, G::kHeadZ});
    AddPart(
        b.transform(), "Belly",
        Detailed(
            "Grumpel/Belly",
            [](float d) {
                return MeshBuilder().AddSphere(0.5f, Segments(24, d), Segments(14, d)).Build("GrumpelBelly");
            }),
        Paint(kBelly), {0, 0.07f, -0.3f}, {-6, 0, 0}, {0.6f, 0.66f, 0.4f});
}

// A leg hangs from its hip; the foot points toward the camera.
void BuildLeg(Transform& root, const char* name, float side) {
    auto leg = Detailed("Grumpel/Leg", [](float d) {
        return MeshBuilder()
            .Place({0, -0.14f, 0})
            .AddCapsule(0.12f, 0.34f, Segments(16, d), Segments(6, d))
            .Build("GrumpelLeg");
    });
    auto foot = Detailed("Grumpel/Foot", [](float d) {
        return MeshBuilder().AddSphere(0.15f, Segments(20, d), Segments(12, d)).Build("GrumpelFoot");
    });
    auto& l = AddPart(root, name, leg, Paint(kFur), {side * 0.22f, 0.36f, G::kHeadZ});
    AddPart(l.transform(), "Foot", foot, Paint(kFurDark), {side * 0.02f, -0.28f, -0.09f}, {0, side * 8, 0},
            {0.95f, 0.55f, 1.3f});
}

// A stubby arm hangs from its shoulder, tipped outwards, with a pale paw.
void BuildArm(Transform& root, const char* name, float side) {
    auto& a = AddPivot(root, name, {side * 0.4f, 1.04f, G::kHeadZ + 0.02f});
    auto& upper = AddPart(a.transform(), "Limb",
                          Detailed("Grumpel/Arm",
                                   [](float d) {
                                       return MeshBuilder()
                                           .Place({0, -0.17f, 0})
                                           .AddCapsule(0.095f, 0.4f, Segments(16, d), Segments(6, d))
                                           .Build("GrumpelArm");
                                   }),
                          Paint(kFur), {}, {-10, 0, side * 32});
    AddPart(
        upper.transform(), "Paw",
        Detailed(
            "Grumpel/Paw",
            [](float d) {
                return MeshBuilder().AddSphere(0.11f, Segments(16, d), Segments(12, d)).Build("GrumpelPaw");
            }),
        Paint(kBelly), {0, -0.36f, 0});
}

GameObject& BuildAlert(Transform& root) {
    auto& alert = AddPivot(root, "MoveAlert", {0, 2.72f, G::kHeadZ});
    // The sign bobs and beats on its own child, so the object the wiring switches keeps its place.
    auto& sign = AddPivot(alert.transform(), "Sign");
    sign.AddComponent<Bob>().amplitude = {0, 0.06f, 0};
    auto& beat = sign.AddComponent<Pulse>();
    beat.amount = 0.1f;
    beat.period = 0.33f;
    auto disc = SharedMesh("Grumpel/AlertDisc", [] {
        return MeshBuilder()
            .Place({0, 0, 0}, EulerToQuat({90, 0, 0}))
            .AddCylinder(0.2f, 0.06f, 32)
            .Build("AlertDisc");
    });
    AddPart(sign.transform(), "Plate", disc, Paint(Hex(0xFFD21F)));
    AddPart(sign.transform(), "Rim", disc, Paint(Hex(0xE5322B)), {0, 0, 0.02f}, {}, {1.18f, 1.18f, 0.8f});
    auto bar = SharedMesh("Grumpel/AlertBar", [] {
        return MeshBuilder()
            .Place({0, 0.045f, 0})
            .AddRoundedBox({0.075f, 0.2f, 0.05f}, 0.03f)
            .Place({0, -0.115f, 0})
            .AddSphere(0.042f, 16, 10)
            .Build("AlertMark");
    });
    AddPart(sign.transform(), "Mark", bar, Paint(Hex(0xE5322B)), {0, 0, -0.04f});
    alert.SetActive(false);
    return alert;
}

}  // namespace

GrumpelParts BuildGrumpelModel(Transform& root) {
    BuildBody(root);
    auto& head = AddPivot(root, "Head", {0, G::kHeadY, G::kHeadZ});
    BuildHead(head);
    GameObject& face = BuildFace(head.transform());
    BuildLeg(root, "LegL", 1);
    BuildLeg(root, "LegR", -1);
    BuildArm(root, "ArmL", 1);
    BuildArm(root, "ArmR", -1);
    // A soft shadow grounds the character on the lawn.
    AddPart(root, "Shadow",
            SharedMesh("Grumpel/Shadow",
                       [] { return MeshBuilder().AddCylinder(0.6f, 0.01f, 32).Build("Shadow"); }),
            Paint({0.05f, 0.15f, 0.05f, 0.28f}, "Unlit/Transparent"), {0, 0.03f, G::kHeadZ}, {},
            {1, 1, 0.85f});
    GameObject& alert = BuildAlert(root);
    return {&head, &face, &alert};
}

}  // namespace content
