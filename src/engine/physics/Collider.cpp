/*
 * Keeps collider settings in range and reports changes to PhysicsWorld, which builds the Bullet
 * shapes from them. Setters store first, then call Changed, which marks the body for rebuilding at
 * the next sync; disabling rebuilds it at once.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/gfx/Mesh.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() = default;

void Collider::OnEnable() {
    PhysicsWorld::Get().ColliderChanged(gameObject(), false);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().ColliderChanged(gameObject(), true);
}

void Collider::Changed() {
    // A disabled collider shapes no body, so new values just wait until OnEnable reports them.
    if (isActiveAndEnabled()) PhysicsWorld::Get().ColliderChanged(gameObject(), false);
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    Changed();
}

void Collider::SetFriction(float friction) {
    friction_ = std::max(friction, 0.0f);
    Changed();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    Changed();
}

void BoxCollider::SetSize(Vec3 size) {
    // A negative edge counts by its length: (-2, 1, 1) becomes (2, 1, 1).
    size_ = glm::abs(size);
    Changed();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
    Changed();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
    Changed();
}

void CapsuleCollider::SetHeight(float height) {
    // May stay below twice the radius here; PhysicsWorld raises it when building, so at unit scale
    // radius 0.5 with height 0.6 builds 1.0 tall.
    height_ = std::max(height, 0.0f);
    Changed();
}

void MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices) {
    const int count = static_cast<int>(vertices.size());
    std::vector<int> kept;
    kept.reserve(indices.size());
    std::size_t dropped = 0;
    // Stops before an incomplete triple: of 7 indices, 6 make two triangles and the last is
    // ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (dropped > 0 || indices.size() % 3 != 0)
        Log::Error("MeshCollider: {} triangles with indices outside the {} vertices were dropped", dropped,
                   count);
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    Changed();
}

void MeshCollider::SetMesh(const Mesh& mesh) {
    SetTriangles(mesh.vertices(), {mesh.triangles().begin(), mesh.triangles().end()});
}

}  // namespace engine
