/*
 * Builds the aim marker and the hint arrow, both switched off, and hands them to a ThrowGuide
 * together with the throw mechanism. The meshes come from SharedMesh and the faint looks from
 * transparent unlit paint. Pulse and Bob components carry the motion, so nothing here runs per
 * frame.
 */
#include "content/ThrowGuides.h"

#include "content/GrumpelModel.h"
#include "content/ModelKit.h"
#include "content/PlayField.h"
#include "content/VisualMotion.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "gameplay/ThrowGuide.h"
#include "gameplay/ThrowMechanism.h"

namespace content {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vec3;

namespace {
// Just above the lawn, like the character's shadow, so the two never fight over the same depth.
constexpr float kOnTheLawn = 0.035f;
// Over the food's label, inside the view's lower third.
constexpr Vec3 kArrowAt{0.0f, 1.84f, -3.6f};

GameObject& BuildAimMarker(engine::Transform& parent) {
    auto& marker = GameObject::Create("AimMarker", &parent);
    const auto faint = Paint(Hex(0xFFFFFF, 0.55f), "Unlit/Transparent");
    // Squashing the torus to 0.15 of its height turns it into a nearly flat band: its tube of
    // 0.045 then rises less than 0.007 above its middle plane.
    AddPart(marker.transform(), "Ring",
            SharedMesh("Guide/AimRing",
                       [] { return MeshBuilder().AddTorus(0.62f, 0.045f, 48, 8).Build("AimRing"); }),
            faint, {}, {}, {1, 0.15f, 1});
    // The disc's radius of 0.58 reaches just past the ring's inner edge (0.62 - 0.045 = 0.575), so
    // no bare lawn shows between the two.
    AddPart(marker.transform(), "Fill",
            SharedMesh("Guide/AimFill",
                       [] { return MeshBuilder().AddCylinder(0.58f, 0.005f, 40).Build("AimFill"); }),
            Paint(Hex(0xFFFFFF, 0.18f), "Unlit/Transparent"));
    auto& pulse = marker.AddComponent<Pulse>();
    pulse.amount = 0.05f;
    pulse.period = 0.7f;
    marker.SetActive(false);
    return marker;
}

// Two chevrons, one over the other, pointing up the screen.
GameObject& BuildHintArrow(engine::Transform& parent) {
    auto& arrow = GameObject::Create("HintArrow", &parent);
    arrow.transform().SetPosition(kArrowAt);
    arrow.transform().SetEulerAngles({-20, 0, 0});  // turned toward the camera
    // Two bars make the tip: the left one is turned by 38 degrees and the right one mirrors it, so
    // both rise toward the middle.
    auto chevron = SharedMesh("Guide/Chevron", [] {
        return MeshBuilder()
            .Place({-0.032f, 0, 0}, engine::EulerToQuat({0, 0, 38}))
            .AddRoundedBox({0.085f, 0.024f, 0.01f}, 0.01f, 1)
            .Place({0.032f, 0, 0}, engine::EulerToQuat({0, 0, -38}))
            .AddRoundedBox({0.085f, 0.024f, 0.01f}, 0.01f, 1)
            .Build("Chevron");
    });
    const auto faint = Paint(Hex(0xFFFFFF, 0.7f), "Unlit/Transparent");
    AddPart(arrow.transform(), "Lower", chevron, faint);
    // The same mesh and paint again, 0.055 higher.
    AddPart(arrow.transform(), "Upper", chevron, faint, {0, 0.055f, 0});
    auto& pulse = arrow.AddComponent<Pulse>();
    pulse.amount = 0.14f;
    pulse.period = 0.9f;
    // The bob has the same period as the pulse, so swelling and rising repeat together; changing
    // one period alone would let them drift apart.
    auto& bob = arrow.AddComponent<Bob>();
    bob.amplitude = {0, 0.025f, 0};
    bob.period = 0.9f;
    arrow.SetActive(false);
    return arrow;
}
}  // namespace

game::ThrowGuide& BuildThrowGuides(engine::Transform& parent, game::ThrowMechanism& mechanism) {
    auto& guides = GameObject::Create("ThrowGuides", &parent);
    auto& guide = guides.AddComponent<game::ThrowGuide>();
    // The mechanism is passed by reference and its address kept here, so it has to outlive the
    // guide's use of it.
    guide.mechanism = &mechanism;
    guide.aimMarker = &BuildAimMarker(guides.transform());
    guide.hintArrow = &BuildHintArrow(guides.transform());
    // Round the body, which stands behind the spot its head position names.
    guide.markerOffset = {0, kOnTheLawn, GrumpelGeometry::kHeadZ};
    return guide;
}

}  // namespace content
