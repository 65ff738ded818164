/*
 * Scrolls a content element inside a viewport by drag, wheel or normalized position. The work is
 * done in the viewport's own space: Spans measures both extents, Allowed or OffsetFor turns the
 * request into a move, and MoveContent applies it to the content's anchored position. No scroll
 * position is stored; it is read back from where the content lies, so layout changes show up in it
 * at once. Clamp brings the content back within bounds after such changes.
 */
#include "engine/gui/ScrollRect.h"

#include <algorithm>
#include <optional>

#include "engine/gui/RectTransform.h"
#include "engine/object/GameObject.h"

namespace engine {

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
}

RectTransform* ScrollRect::viewport() const {
    // Falls back to this object's own rectangle when no viewport is set.
    if (RectTransform* v = viewport_.Get()) return v;
    return RectTransform::Of(gameObject());
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
}

bool ScrollRect::Spans(Span& x, Span& y) const {
    const RectTransform* view = viewport();
    const RectTransform* content = content_.Get();
    if (!view || !content) return false;
    const Rect v = view->rect();
    // Starts inside out so that the first corner replaces both bounds. Going through world corners
    // takes the content's scale and rotation into account; a rotated content counts as the box
    // around it.
    Vec2 lo{1e30f}, hi{-1e30f};
    for (const Vec3& corner : content->GetWorldCorners()) {
        const Vec2 p{view->InverseTransformPoint(corner)};
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    x = {lo.x, hi.x, v.x, v.xMax()};
    y = {lo.y, hi.y, v.y, v.yMax()};
    return true;
}

void ScrollRect::MoveContent(Vec2 viewportDelta) {
    RectTransform* content = content_.Get();
    const RectTransform* view = viewport();
    if (!content || !view || viewportDelta == Vec2{0.0f}) return;
    // The w of zero keeps translation out of the delta. It passes through world space because the
    // anchored position is measured in the space of the content's parent, which may be scaled
    // differently from the viewport.
    const Vec4 world = view->localToWorldMatrix() * Vec4(viewportDelta, 0.0f, 0.0f);
    Vec2 local{world};
    if (const Transform* parent = content->parent()) local = Vec2(parent->worldToLocalMatrix() * world);
    content->SetAnchoredPosition(content->anchoredPosition() + local);
}

// The allowed move along one axis: content larger than the view may not open a gap; smaller content rests
// where its pivot puts it (a top pivot: at the top).
float ScrollRect::Allowed(const Span& s, float wanted, float pivot) {
    const float spare = (s.viewMax - s.viewMin) - (s.contentMax - s.contentMin);
    // The wanted move is ignored here. Content from 20 to 60 in a view from 0 to 100 has 60 to
    // spare; a pivot of 1 gives 0 + 60 - 20 = 40, which puts it at 60 to 100.
    if (spare >= -1e-4f) return s.viewMin + spare * pivot - s.contentMin;
    // Content from -50 to 150 in a view from 0 to 100 may move between -50 and 50, so a wanted 80
    // becomes 50. The content is larger than the view here, which keeps the lower limit below the
    // upper one.
    return std::clamp(wanted, s.viewMax - s.contentMax, s.viewMin - s.contentMin);
}

void ScrollRect::Clamp() {
    Span x, y;
    if (!Spans(x, y)) return;
    // Only the axes that scroll are held; the others stay where the layout put them.
    const Vec2 pivot = content_->pivot();
    // Asking for a move of zero yields just the correction needed to get back within bounds.
    MoveContent({horizontal ? Allowed(x, 0.0f, pivot.x) : 0.0f, vertical ? Allowed(y, 0.0f, pivot.y) : 0.0f});
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const RectTransform* view = viewport();
    Span x, y;
    if (!view || !Spans(x, y)) return;
    // Turns the pointer's movement into viewport units, so the content keeps up with the pointer
    // on a scaled canvas.
    const Vec2 wanted{view->worldToLocalMatrix() * Vec4(eventData.delta, 0.0f, 0.0f)};
    const Vec2 pivot = content_->pivot();
    MoveContent(
        {horizontal ? Allowed(x, wanted.x, pivot.x) : 0.0f, vertical ? Allowed(y, wanted.y, pivot.y) : 0.0f});
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    Span x, y;
    if (!viewport() || !Spans(x, y)) return;
    // A turn up brings the content down into view from above, as dragging it down would.
    const Vec2 wanted{horizontal && !vertical ? eventData.scrollDelta.y * scrollSensitivity
                                              : -eventData.scrollDelta.x * scrollSensitivity,
                      -eventData.scrollDelta.y * scrollSensitivity};
    const Vec2 pivot = content_->pivot();
    MoveContent(
        {horizontal ? Allowed(x, wanted.x, pivot.x) : 0.0f, vertical ? Allowed(y, wanted.y, pivot.y) : 0.0f});
}

namespace {
// How far the content can scroll along one axis; nothing to scroll at or below a hair.
float ScrollRange(float contentMin, float contentMax, float viewMin, float viewMax) {
    return (contentMax - contentMin) - (viewMax - viewMin);
}
}  // namespace

float ScrollRect::NormalizedPosition(const Span& s, float none) {
    const float range = ScrollRange(s.contentMin, s.contentMax, s.viewMin, s.viewMax);
    // Zero means the lower or left edges meet, one the upper or right. Content from -50 to 150 in
    // a view from 0 to 100 has a range of 100 and reads (0 + 50) / 100 = 0.5.
    return range > 1e-4f ? std::clamp((s.viewMin - s.contentMin) / range, 0.0f, 1.0f) : none;
}

std::optional<float> ScrollRect::OffsetFor(const Span& s, float value) {
    const float range = ScrollRange(s.contentMin, s.contentMax, s.viewMin, s.viewMax);
    if (range <= 1e-4f) return std::nullopt;
    // The inverse of NormalizedPosition, as a move from the present place. In that example a value
    // of 0.25 gives 0 - 25 + 50 = 25, and the content then starts at -25.
    return s.viewMin - std::clamp(value, 0.0f, 1.0f) * range - s.contentMin;
}

float ScrollRect::verticalNormalizedPosition() const {
    Span x, y;
    // Content that cannot scroll reads as being at the top.
    return Spans(x, y) ? NormalizedPosition(y, 1.0f) : 1.0f;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Span x, y;
    if (!Spans(x, y)) return;
    // Needs no call to Allowed, since OffsetFor clamps the value to the scroll range. The axis
    // switches are not consulted, so this also moves an axis closed to dragging.
    if (auto offset = OffsetFor(y, value)) MoveContent({0.0f, *offset});
}

float ScrollRect::horizontalNormalizedPosition() const {
    Span x, y;
    // Content that cannot scroll reads as being at the left.
    return Spans(x, y) ? NormalizedPosition(x, 0.0f) : 0.0f;
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    Span x, y;
    if (!Spans(x, y)) return;
    if (auto offset = OffsetFor(x, value)) MoveContent({*offset, 0.0f});
}

}  // namespace engine
