#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Half a turn and a full turn, in radians.
inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTau = 2.0f * kPi;

/// Axes of the world: +Y up, +Z forward, +X right.
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

/// Rotation from Euler angles in degrees, applied about Z, then X, then Y (q = Ry * Rx * Rz).
Quat EulerToQuat(Vec3 degrees);
/// Euler angles in degrees, each in [0, 360), of the same convention as EulerToQuat.
Vec3 QuatToEuler(const Quat& q);
/// Rotation whose forward is `forward` and whose up is as close as possible to `up`.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

}  // namespace engine
