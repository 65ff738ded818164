#pragma once
#include "engine/object/Math.h"

namespace engine {

/// How AddForce and AddTorque act on a body.
enum class ForceMode {
    Force,          ///< Newtons, over the next physics step.
    Acceleration,   ///< m/s², over the next physics step, whatever the mass.
    Impulse,        ///< N·s, at once.
    VelocityChange  ///< m/s, at once, whatever the mass.
};

/// Whether a fast body sweeps its motion each step so that it cannot pass through thin colliders.
enum class CollisionDetectionMode { Discrete, Continuous };

/// World-wide physics settings.
class Physics {
  public:
    /// Acceleration of every body whose useGravity is on; read at each step.
    static inline Vec3 gravity{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
