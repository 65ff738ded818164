/*
 * Keeps a UI element's rectangle tied to its parent's by anchors, pivot and size delta. The local
 * position of the base Transform is what is stored; the anchored position is its distance from the
 * remembered anchor reference point. The setters for anchors, pivot and size go through
 * RefreshLayout, which shifts the local position by however far that point has moved, here and in
 * the elements below. The remembered parent and local position let RefreshSelf tell a plain change
 * of parent from one that kept the world pose.
 */
#include "engine/gui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/object/GameObject.h"

namespace engine {

GameObject& RectTransform::CreateObject(std::string name, Transform* parent) {
    return GameObject::Create(std::move(name), parent, std::make_unique<RectTransform>());
}

RectTransform* RectTransform::Of(const GameObject& object) {
    return Cast(&object.transform());
}

RectTransform* RectTransform::Cast(Transform* transform) {
    if (!transform) return nullptr;
    // The two common answers without a dynamic_cast, which compares type names; any other type (or a copy of
    // the type's identity from elsewhere) takes the long way.
    const std::type_info* type = &typeid(*transform);
    if (type == &typeid(RectTransform)) return static_cast<RectTransform*>(transform);
    if (type == &typeid(Transform)) return nullptr;
    return dynamic_cast<RectTransform*>(transform);
}

// Without a RectTransform as parent the rectangle is empty, so the anchors add nothing and the
// size delta is the whole size.
Rect RectTransform::ParentRect() const {
    if (const RectTransform* p = Cast(parent())) return p->rect();
    return {};
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vec2 origin{parentRect.x, parentRect.y};
    const Vec2 size{parentRect.width, parentRect.height};
    const Vec2 lo = origin + anchorMin_ * size;
    const Vec2 hi = origin + anchorMax_ * size;
    // The pivot picks the point between the two anchors. In a parent from -200 to 200, anchors at
    // 0 and 0.5 lie at -200 and 0, and a pivot of 0.5 gives -100.
    return lo + (hi - lo) * pivot_;
}

Rect RectTransform::rect() const {
    const Rect parentRect = ParentRect();
    // Anchors from 0 to 1 in a parent 400 wide with a size delta of -20 give 380; a centred pivot
    // then puts the left edge at -190.
    const Vec2 size = (anchorMax_ - anchorMin_) * Vec2{parentRect.width, parentRect.height} + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::anchoredPosition() const {
    // Uses the reference of the last refresh, so the value holds steady when the parent is resized
    // and the local position has yet to follow.
    return Vec2{localPosition()} - reference_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Brings the reference up to date first; otherwise the new position would be measured from an
    // outdated point.
    RefreshSelf();
    if (anchoredPosition() == v) return;
    const Vec3 local = localPosition();
    SetLocalPosition({reference_.x + v.x, reference_.y + v.y, local.z});
    // Recorded so that a later change of parent does not take this write for a move that kept the
    // world pose.
    lastLocal_ = localPosition();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (anchorMin_ == v) return;
    anchorMin_ = v;
    RefreshLayout();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    if (anchorMax_ == v) return;
    anchorMax_ = v;
    RefreshLayout();
}

void RectTransform::SetPivot(Vec2 v) {
    if (pivot_ == v) return;
    pivot_ = v;
    // The anchored position keeps its value, so the rectangle shifts around the pivot's new place
    // in it.
    RefreshLayout();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (sizeDelta_ == v) return;
    sizeDelta_ = v;
    RefreshLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parentRect = ParentRect();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = i == 0 ? parentRect.width : parentRect.height;
    Vec2 delta = sizeDelta_;
    // Takes off what the anchors already span: for a size of 300 in a parent of 400 with anchors
    // at 0.25 and 0.75, the delta is 300 - 200 = 100.
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::RefreshSelf() {
    const Vec2 reference = AnchorReference(ParentRect());
    if (parent() != layoutParent_) {
        layoutParent_ = parent();
        // A move that rewrote the local position kept the world pose on purpose: keep it.
        if (localPosition() != lastLocal_) {
            reference_ = reference;
            lastLocal_ = localPosition();
            return;
        }
    }
    // If the reference goes from x = 100 to 150, the local x grows by 50 and the anchored position
    // stays. A position set directly leaves the reference alone, so it shows up as a changed
    // anchored position.
    if (reference != reference_) {
        const Vec3 local = localPosition();
        SetLocalPosition(
            {local.x + reference.x - reference_.x, local.y + reference.y - reference_.y, local.z});
        reference_ = reference;
    }
    lastLocal_ = localPosition();
}

void RectTransform::RefreshLayout() {
    RefreshSelf();
    // The walk stops at a plain Transform; elements below one are not reached from here.
    for (Transform* child : children())
        if (RectTransform* rt = Cast(child)) rt->RefreshLayout();
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Mat4& m = localToWorldMatrix();
    auto at = [&m](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

Rect RectTransform::ScreenRect() const {
    const auto corners = GetWorldCorners();
    Vec2 lo{corners[0]}, hi{corners[0]};
    for (const Vec3& c : corners) {
        lo = glm::min(lo, Vec2{c});
        hi = glm::max(hi, Vec2{c});
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    // The ray (x, y, z) along the view axis, met with the element's own plane z = 0.
    const Mat4 inverse = worldToLocalMatrix();
    const Vec4 origin = inverse * Vec4(screenPoint, 0.0f, 1.0f);
    // A w of zero makes this a direction, so the element's translation does not affect it.
    const Vec4 direction = inverse * Vec4(0.0f, 0.0f, 1.0f, 0.0f);
    Vec2 local{origin};
    if (std::abs(direction.z) > 1e-6f) {
        // Solves for z = 0: a start at z = 10 with a slope of -2 meets the plane at t = 5.
        const float t = -origin.z / direction.z;
        local = Vec2{origin} + Vec2{direction} * t;
    } else if (std::abs(origin.z) > 1e-4f) {
        return false;  // seen edge-on
    }
    return rect().Contains(local.x, local.y);
}

}  // namespace engine
