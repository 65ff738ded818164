#pragma once
#include <cstddef>
#include <memory>

#include "engine/time/FrameLoop.h"

class btRigidBody;

namespace engine {

class GameObject;
class Rigidbody;

/// The physics world: one body per object that has an enabled Rigidbody or enabled colliders, stepped in
/// the frame loop's physics steps. After each step it reports contacts that have begun as OnCollisionEnter
/// to every enabled component of both objects. A pair of bodies is reported once while both stay in the
/// world, so a body that bounces on the ground reports the ground once; taking a body out (deactivating,
/// disabling its colliders, destroying it) forgets its pairs.
class PhysicsWorld : public FrameSystem {
  public:
    static PhysicsWorld& Get();
    ~PhysicsWorld() override;

    /// Contact manifolds and collision algorithms that the collision configuration keeps ready in pools
    /// (more are allocated when a step needs them). A level has a few dozen at once; the library's default
    /// of 4,096 each holds 4.4 MB resident for nothing.
    static constexpr int kContactPoolSize = 256;

    /// Syncs bodies with their objects, steps the world and reports the contacts that began.
    void PhysicsStep(float stepSeconds) override;
    /// Drops every body and contact and restores the default gravity (shutdown, tests).
    void Reset();

    /// The object's body must be rebuilt from its components before the next step.
    void Changed(GameObject& object);
    /// A collider on the object changed: its body, or the body of the Rigidbody above it, is rebuilt (now, or
    /// before the next step); a body with nothing left enabled leaves the world.
    void ColliderChanged(GameObject& object, bool now);
    /// A Rigidbody on the object changed: its body and the bodies of colliders below it are rebuilt.
    void RigidbodyChanged(GameObject& object, bool now);
    /// The Bullet body of an enabled Rigidbody (built now if pending), or null when it is not simulated.
    btRigidBody* Find(const Rigidbody& rigidbody);

    /// Carries out pending changes now (bodies built, rebuilt or dropped), as the next step would first.
    void Sync();
    /// Bodies in the world, fixed ones included.
    std::size_t bodyCount() const;
    /// Contact pairs currently remembered as begun.
    std::size_t pairCount() const;

  private:
    PhysicsWorld();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
