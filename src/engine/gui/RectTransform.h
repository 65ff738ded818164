#pragma once
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/gfx/Color.h"
#include "engine/object/Transform.h"

namespace engine {

class GameObject;

/// The overlap of two rectangles; zero-sized where they do not meet.
inline Rect IntersectRects(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::max(x0, std::min(a.xMax(), b.xMax())),
                y1 = std::max(y0, std::min(a.yMax(), b.yMax()));
    return {x0, y0, x1 - x0, y1 - y0};
}

/// Width and height of a rectangle.
inline Vec2 RectSize(const Rect& r) {
    return {r.width, r.height};
}

/// The Transform of a UI element: a rectangle placed inside its parent's rectangle by anchors (fractions of
/// the parent, (0, 0) its lower left), a pivot (fraction of itself), an anchored position (pivot relative to
/// the anchors' reference point) and a size delta (size beyond the anchors' span). Under a screen-space
/// canvas, world coordinates are screen pixels from the lower left.
///
/// The anchored position is what stays put: when the parent's size changes, or the element moves to another
/// parent without keeping its world pose (SetParent(p, false), Instantiate under a parent), its local
/// position follows at the next layout pass (or at once when one of its own values is set). A move that keeps
/// the world pose, and setting the position directly (tweens), move the anchored position instead.
class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal, Vertical };

    /// A fresh RectTransform, for templates whose root is a UI element (Template::Register's third argument).
    static std::unique_ptr<Transform> Make() { return std::make_unique<RectTransform>(); }
    /// A new object whose Transform is a RectTransform.
    static GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// The object's RectTransform, or null when it has a plain Transform.
    static RectTransform* Of(const GameObject& object);
    /// The transform as a RectTransform, or null (cheap: the UI asks this for every element every frame).
    static RectTransform* Cast(Transform* transform);
    static const RectTransform* Cast(const Transform* transform) {
        return Cast(const_cast<Transform*>(transform));
    }

    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v);
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 v);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    /// Sets the size along one axis, whatever the anchors, keeping the pivot where it is.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rectangle in its own space: the pivot is at (0, 0).
    Rect rect() const;
    /// World corners: lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> GetWorldCorners() const;
    /// The smallest screen rectangle holding the world corners (screen-space canvases).
    Rect ScreenRect() const;
    /// Whether a screen point lands inside the rectangle, seen along the view axis (rotation and scale
    /// count).
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    /// Brings the local position in line with the parent's current rectangle, here and below.
    void RefreshLayout();
    /// Only this element (the layout pass walks the tree itself).
    void RefreshSelf();

  private:
    Rect ParentRect() const;
    Vec2 AnchorReference(const Rect& parentRect) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 reference_{0.0f, 0.0f};  // anchor reference point the local position was last aligned to
    const Transform* layoutParent_ = nullptr;  // the parent at that time
    Vec3 lastLocal_{0.0f};                     // the local position then
};

}  // namespace engine
