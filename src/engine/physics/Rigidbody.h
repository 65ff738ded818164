#pragma once
#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

/// A body moved by the physics world, shaped by the enabled colliders of its object and of its subtree (down
/// to objects with a Rigidbody of their own), placed as they stand when the body is built. Contacts of any of
/// them are reported to this object. The centre of mass is the object's origin.
/// Dynamic bodies write their pose into the Transform after each step; a Transform moved by other code
/// (a tween, SetPosition) moves the body before the next step. Kinematic bodies follow their Transform.
/// Velocity changes and impulses act at once (velocity reads them back); forces and accelerations act over
/// the next physics step and are then cleared.
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms; at least 1e-6.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Whether Physics::gravity pulls this body.
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }
    /// A kinematic body is not moved by forces or contacts; it follows its Transform and pushes others.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    /// Linear damping per second (0: none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular damping per second.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// Spin is capped at this many radians per second after each step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = radiansPerSecond; }
    /// Continuous by default: a body with one centred collider that moves more than its size in a step is
    /// swept, so that it cannot pass through thin colliders.
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /// Metres per second, world space.
    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    /// Radians per second about world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);

    /// Pushes at the centre of mass (see ForceMode). No effect on kinematic bodies.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Turns about the centre of mass (see ForceMode). No effect on kinematic bodies.
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Continuous;
    // Kept here while the body is out of the world, and carried into it when it enters.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    // Forces and torques waiting for the next step.
    Vec3 force_{0.0f};
    Vec3 torque_{0.0f};
};

}  // namespace engine
