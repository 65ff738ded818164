#pragma once
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine {

/// Position, rotation and scale of a GameObject, relative to its parent. Every object has exactly one.
class Transform : public Component {
  public:
    Transform();
    ~Transform() override;

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 local);

    Quat rotation() const;
    void SetRotation(Quat world);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat local);
    /// Degrees, each in [0, 360).
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);
    /// World scale, ignoring shear.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    /// Moves by `delta` in world space, or in local axes when `local`.
    void Translate(Vec3 delta, bool local = false);
    /// Rotates by Euler degrees about the local axes.
    void Rotate(Vec3 eulerDegrees);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = kUp);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    Transform* parent() const { return parent_; }
    /// Re-parents (null: to the root of the scene of the current parent); keeps the world pose when asked.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

  private:
    friend class World;
    void MarkDirty();

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // World values kept until the node or one above it changes; each flag, once set, is set below too.
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1.0f};
    mutable bool dirty_ = true;
    mutable bool rotationDirty_ = true;
    mutable bool scaleDirty_ = true;
};

}  // namespace engine

#define ENGINE_TRANSFORM_DEFINED
#include "engine/object/ObjectTemplates.h"
