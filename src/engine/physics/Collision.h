#pragma once
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

/// A contact that has just begun, as seen from one of the two objects.
struct Collision {
    /// The other object.
    Ref<GameObject> gameObject;
    /// The other object's tag at the moment of contact.
    std::string tag;
    /// The other object's rigid body; empty for a collider without one.
    Ref<Rigidbody> rigidbody;
    /// The first of the other object's colliders.
    Ref<Collider> collider;
    /// Where the two touch, in world space.
    Vec3 point{0.0f};
    /// Unit normal at the contact, pointing from the other object toward this one.
    Vec3 normal{0.0f};
    /// Velocity of this body relative to the other at the contact.
    Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
