/*
 * Converts between Euler angles in degrees and quaternions, and builds a rotation from a
 * direction. Both Euler functions must keep the same Y, X, Z product, since QuatToEuler reads its
 * angles from the matrix terms that this order yields.
 */
#include "engine/object/Math.h"

#include <cmath>

namespace engine {

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod can round -0.00001 up to exactly 360.
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

Quat EulerToQuat(Vec3 degrees) {
    Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

Vec3 QuatToEuler(const Quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    // Rounding can push the sine just past 1, where asin would give NaN.
    float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {  // looking straight up or down: roll folds into yaw
        // Only yaw and roll combined can be recovered here: at pitch 90, yaw 50 with roll 20 comes
        // back as yaw 30, roll 0.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    Vec3 d = glm::degrees(Vec3(x, y, z));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // An up parallel to forward gives no right axis, so another is taken, one that forward is not
    // close to.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace engine
