/*
 * Keeps local position, rotation and scale as the real state and works out world values from them
 * on demand. Each setter for a world value converts it through the parent into a local one, and
 * each local setter marks the caches of the node and its subtree stale. A getter then refreshes
 * its own cache, climbing through stale parents first. Linking to a new parent is left to World,
 * which also handles activation.
 */
#include "engine/object/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

Transform::Transform() {
    SetName("Transform");
}
Transform::~Transform() = default;

// The three caches go stale together but are refreshed one by one, so the walk is skipped only
// when all three flags are set. Reading position() alone clears `dirty_`, and the next change must
// walk down again.
void Transform::MarkDirty() {
    // A dirty node's whole subtree is already dirty: only clean nodes need the walk.
    if (dirty_ && rotationDirty_ && scaleDirty_) return;
    dirty_ = rotationDirty_ = scaleDirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with position 5, scale 2 and no
        // rotation, local x = 1 lands at 7.
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    // The inverse exists only while no scale up the chain is zero.
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(world, 1.0f)) : world);
}

void Transform::SetLocalPosition(Vec3 local) {
    localPosition_ = local;
    MarkDirty();
}

Quat Transform::rotation() const {
    if (rotationDirty_) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

void Transform::SetRotation(Quat world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::SetLocalRotation(Quat local) {
    // Repeated products in Rotate let the length drift; normalizing keeps this a pure rotation.
    localRotation_ = glm::normalize(local);
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    MarkDirty();
}

Vec3 Transform::lossyScale() const {
    if (scaleDirty_) {
        // Multiplied axis by axis without regard to rotation: 2 over 3 gives 6.
        worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
        scaleDirty_ = false;
    }
    return worldScale_;
}

void Transform::Translate(Vec3 delta, bool local) {
    // A local delta is only rotated, not scaled, so its length stays a world distance.
    SetPosition(position() + (local ? rotation() * delta : delta));
}

void Transform::Rotate(Vec3 eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would be the
    // parent's.
    SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees));
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    SetRotation(LookRotation(worldTarget - position(), worldUp));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    World::Get().SetParent(*this, parent, worldPositionStays);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this node, so a transform counts as its own child. World::SetParent
    // relies on that to refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    // Takes one name per round: "a/b" looks for "a", then for "b" under it. The first child of
    // that name wins and there is no going back to a later namesake.
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path never leaves this node and gives null, as does a name that is not found.
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const Scene* s = gameObject().scene();
        if (!s) return 0;
        auto& roots = s->GetRootGameObjects();
        return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
    }
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the erase: of three siblings two remain, so index 9 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

}  // namespace engine
