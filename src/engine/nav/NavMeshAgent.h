#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine {

/// Walks its object along the navigation mesh to a destination, once per frame after every Update.
/// Paths are found at once inside SetDestination, so a path is never pending and remainingDistance is
/// right on the same frame. The settings are plain fields, read each frame.
class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;             ///< Top speed, metres per second.
    float angularSpeed = 360.0f;    ///< Fastest turn toward the walking direction, degrees per second.
    float acceleration = 8.0f;      ///< Metres per second squared, speeding up and braking.
    float stoppingDistance = 0.0f;  ///< Stops this far (along the path) before the destination.
    float radius = 0.5f;            ///< The agent's size; the mesh's clearance is set when it is baked.
    bool autoBraking = true;        ///< Slows down so as to stop at the stopping distance.
    bool updateRotation = true;     ///< Turns the object to face the way it walks.
    bool isStopped = false;         ///< Stands still, keeping the path.

    /// The last destination asked for.
    Vec3 destination() const { return destination_; }
    /// Finds a path from where the object stands; false (no path) when either end is off the mesh.
    /// An unreachable destination gives a path to the nearest reachable point.
    bool SetDestination(Vec3 target);
    /// Drops the path and the stop: the agent stands still until the next destination, then walks to it.
    void ResetPath();
    bool hasPath() const { return !corners_.empty(); }
    /// Always false: paths are computed at once.
    bool pathPending() const { return false; }
    /// Along the path from the object to its end; 0 without a path.
    float remainingDistance() const;
    /// The velocity of the last frame's movement.
    Vec3 velocity() const { return velocity_; }
    /// Moves the object to the nearest point of the mesh, dropping the path.
    bool Warp(Vec3 position);
    /// The corners of the current path, the first being where it was planned from.
    const std::vector<Vec3>& pathCorners() const { return corners_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavSystem;
    void Tick(float dt);
    float RemainingFrom(Vec3 position) const;

    Vec3 destination_{0.0f};
    std::vector<Vec3> corners_;
    std::size_t next_ = 0;  // corner being walked to
    float currentSpeed_ = 0.0f;
    Vec3 velocity_{0.0f};
    bool arrived_ = false;
    bool warnedOffMesh_ = false;
};

}  // namespace engine
