/*
 * Marks the navigation mesh dirty when a surface or obstacle is enabled or disabled, or an active
 * obstacle is reshaped; the baking itself happens later, in NavMesh.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/nav/NavMesh.h"

namespace engine {

void NavMeshSurface::OnEnable() {
    NavMesh::MarkDirty();
}

void NavMeshSurface::OnDisable() {
    NavMesh::MarkDirty();
}

void NavMeshObstacle::OnEnable() {
    NavMesh::MarkDirty();
}

void NavMeshObstacle::OnDisable() {
    NavMesh::MarkDirty();
}

void NavMeshObstacle::SetCenter(Vec3 center) {
    center_ = center;
    if (isActiveAndEnabled()) NavMesh::MarkDirty();
}

void NavMeshObstacle::SetSize(Vec3 size) {
    // Edge lengths lose their sign: (-2, 1, 1) is stored as (2, 1, 1).
    size_ = glm::abs(size);
    if (isActiveAndEnabled()) NavMesh::MarkDirty();
}

}  // namespace engine
