/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen.
 * Viewport space is the middle step: screen conversions go through pixelRect, world conversions
 * through the object's position and rotation. Aspect comes from the same pixelRect, so the
 * projection and the point conversions follow the target's size and the camera's rect.
 */
#include "engine/gfx/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

Camera* Camera::main() {
    for (Camera* c : cameras_)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() {
    // Keeps a camera from being listed twice.
    if (std::find(cameras_.begin(), cameras_.end(), this) == cameras_.end()) cameras_.push_back(this);
}

void Camera::OnDisable() {
    std::erase(cameras_, this);
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    // The edges are clamped, not the size: edges at -0.25 and 0.5 on a target 800 pixels wide give
    // x 0 and width 400.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.xMax(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty height gives 1 instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    // The camera looks along +Z; GL's eye looks along -Z, hence the flip.
    const Transform& t = transform();
    // Built from position and rotation only, so the object's scale does not affect the view.
    const Mat4 pose = glm::translate(Mat4{1.0f}, t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4{1.0f}, Vec3{1, 1, -1}) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Equal planes would make the projection divide by zero, so far is kept beyond near.
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), aspect(), nearPlane,
                            farPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return {0.5f + 0.5f * local.x / w, 0.5f + 0.5f * local.y / h, local.z};
    }
    // At distance z the view is z * tanHalf high from centre to edge. With a 90 degree field of
    // view, a point 5 up at distance 10 lands at 0.5 + 0.5 * 5 / 10 = 0.75.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Points behind the camera mirror through the centre, as a projection does.
    const float z = std::abs(local.z) < 1e-7f ? 1e-7f : local.z;
    return {0.5f + 0.5f * local.x / (z * tanHalf * aspect()), 0.5f + 0.5f * local.y / (z * tanHalf), local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Transform& t = transform();
    // Maps 0..1 to -1..1, with 0 at the centre of the view.
    const float ndcX = viewport.x * 2 - 1, ndcY = viewport.y * 2 - 1;
    Vec3 local;
    if (orthographic) {
        local = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, viewport.z};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        // The view widens with distance, so at z 0 every viewport point falls on the camera's own
        // position.
        local = {ndcX * tanHalf * aspect() * viewport.z, ndcY * tanHalf * viewport.z, viewport.z};
    }
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    const Rect r = pixelRect();
    // An empty rect gives 0 rather than a division by zero.
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

// The z passed in is ignored. Orthographic rays are all parallel to forward and differ only in
// origin.
Ray Camera::ViewportPointToRay(Vec3 viewport) const {
    const Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().forward()};
    // A second point one unit deeper gives the direction, which holds even with the near plane at
    // 0.
    const Vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

void Camera::Render() {
    Renderer::Get().RenderCamera(*this);
}

}  // namespace engine
