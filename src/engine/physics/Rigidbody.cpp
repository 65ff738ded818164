/*
 * Holds a body's settings and passes them on to the physics world, which owns the Bullet body.
 * Mass, kinematic and detection changes ask the world for a rebuild, while drag is only stored.
 * Velocity lives in the Bullet body while Find returns one and in the members otherwise, so
 * getters and setters branch the same way. Continuous forces gather in force_ and torque_ until a
 * step.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"

namespace engine {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().RigidbodyChanged(gameObject(), false);
}

void Rigidbody::OnDisable() {
    // Passes true, unlike OnEnable, so the body does not wait for the next step to leave the
    // world.
    PhysicsWorld::Get().RigidbodyChanged(gameObject(), true);
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps force / mass_ in AddForce finite: SetMass(0) stores 1e-6.
    mass_ = std::max(mass, 1e-6f);
    if (isActiveAndEnabled()) PhysicsWorld::Get().Changed(gameObject());
}

void Rigidbody::SetKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (isActiveAndEnabled()) PhysicsWorld::Get().Changed(gameObject());
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (mode == detection_) return;
    detection_ = mode;
    if (isActiveAndEnabled()) PhysicsWorld::Get().Changed(gameObject());
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = PhysicsWorld::Get().Find(*this)) return ToVec(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (btRigidBody* b = PhysicsWorld::Get().Find(*this)) {
        b->setLinearVelocity(ToBt(velocity));
        // Bullet does not move a sleeping body, so a new speed must wake it; setting zero leaves a
        // resting body asleep.
        if (velocity != Vec3(0.0f)) b->activate(true);
    } else {
        velocity_ = velocity;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = PhysicsWorld::Get().Find(*this)) return ToVec(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (btRigidBody* b = PhysicsWorld::Get().Find(*this)) {
        b->setAngularVelocity(ToBt(velocity));
        if (velocity != Vec3(0.0f)) b->activate(true);
    } else {
        angularVelocity_ = velocity;
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Scaled by the mass at the time of the call: 3 m/s² on 2 kg adds 6 N.
            force_ += force * mass_;
            break;
        case ForceMode::Impulse:
            // Goes through SetVelocity so that velocity() shows it at once: an impulse of 6 on 2
            // kg adds 3 m/s.
            SetVelocity(velocity() + force / mass_);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = PhysicsWorld::Get().Find(*this);
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            // Needs no inertia, as it adds the spin gained in one step: 10 rad/s² over 0.02 s
            // gives 0.2 rad/s.
            SetAngularVelocity(angularVelocity() + torque * Time::fixedDeltaTime());
            break;
        case ForceMode::Impulse:
            if (b) {
                b->applyTorqueImpulse(ToBt(torque));
                b->activate(true);
            } else {
                torque_ += torque / Time::fixedDeltaTime();  // the same impulse, spread over the next step
            }
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(angularVelocity() + torque);
            break;
    }
}

}  // namespace engine
