#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

/// The parts of the character's model that the scene wiring uses.
struct GrumpelParts {
    engine::GameObject* head;   ///< "Head": the ball of the head, a direct child of the root.
    engine::GameObject* face;   ///< "Face": the picture on the front of the head, with its own material.
    engine::GameObject* alert;  ///< "MoveAlert": the warning sign above the head, built inactive.
};

/// Where the model's parts sit, in the root's local space (the character faces -Z and stands on y = 0).
struct GrumpelGeometry {
    static constexpr float kHeadY = 1.66f, kHeadZ = 0.5f, kHeadRadius = 0.5f;
    /// The face picture is projected along Z onto a sphere this much larger than the head; the picture's
    /// square spans twice this half-size, centred on the head's centre, and shows as the disc inside it.
    static constexpr float kFaceLift = 0.008f, kFaceHalfSize = 0.4f;
    /// The mouth's centre: 30 % up the picture, on the face.
    static constexpr float kMouthY = 1.5f;
};

/// Builds the character's visible parts under `root`: "Body", "Head" (with "Face"), "LegL", "LegR",
/// "ArmL", "ArmR" and "MoveAlert" as direct children. No colliders.
GrumpelParts BuildGrumpelModel(engine::Transform& root);

}  // namespace content
