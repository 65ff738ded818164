#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine {

/// A shape for contacts. On or under an object with a Rigidbody it shapes that body; elsewhere it is a fixed
/// collider that follows its Transform (moved by animation or code, it still pushes bodies).
/// Disabling the component takes the shape out of the physics world at once.
class Collider : public Component {
  public:
    ~Collider() override;

    /// Offset of the shape's centre in the object's local space.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    /// Friction coefficient, 0 and up.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution from 0 (no bounce) to 1.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

  protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    /// Tells the physics world that the shape must be rebuilt before the next step.
    void Changed();

  private:
    Vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
};

/// An axis-aligned box in the object's local space.
class BoxCollider : public Collider {
  public:
    /// Full edge lengths, before the object's scale.
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);

  private:
    Vec3 size_{1.0f};
};

/// A sphere; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  private:
    float radius_ = 0.5f;
};

/// A capsule along the object's local Y axis.
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total height, caps included; never less than twice the radius.
    float height() const { return height_; }
    void SetHeight(float height);

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

class Mesh;

/// Triangles in the object's local space, for ground and level geometry. Only fixed colliders and
/// kinematic bodies may use one; on a dynamic body it is ignored with an error line. Triangles face the side
/// from which they wind clockwise, as a Mesh's do; the navigation bake takes upward faces as floor.
class MeshCollider : public Collider {
  public:
    /// Three indices per triangle into `vertices`; out-of-range triangles are dropped with an error line.
    void SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices);
    /// A copy of a render mesh's triangles (later changes to the mesh are not followed).
    void SetMesh(const Mesh& mesh);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

  private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
