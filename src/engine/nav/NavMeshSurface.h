#pragma once
#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine {

/// Marks the box and mesh colliders of its object and of its subtree as walkable ground for the bake.
class NavMeshSurface : public Component {
  protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// A box in its object's local space that the bake cuts out of the walkable ground (with the agent radius
/// around it). It is carved at bake time: moving its object moves the hole at the next bake, which
/// NavMesh::MarkDirty asks for (changing its center or size asks by itself).
class NavMeshObstacle : public Component {
  public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    /// Full edge lengths, before the object's scale.
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

}  // namespace engine
