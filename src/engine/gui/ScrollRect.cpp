#include "engine/gui/ScrollRect.h"

#include <algorithm>

#include "engine/gui/RectTransform.h"
#include "engine/object/GameObject.h"

namespace engine {

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
}

RectTransform* ScrollRect::viewport() const {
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
    const Vec4 world = view->localToWorldMatrix() * Vec4(viewportDelta, 0.0f, 0.0f);
    Vec2 local{world};
    if (const Transform* parent = content->parent()) local = Vec2(parent->worldToLocalMatrix() * world);
    content->SetAnchoredPosition(content->anchoredPosition() + local);
}

// The allowed move along one axis: content larger than the view may not open a gap; smaller content rests at
// the start (`atMin`: its low edge on the view's, else its high edge on the view's).
float ScrollRect::Allowed(const ScrollRect::Span& s, float wanted, bool atMin) {
    if (s.contentMax - s.contentMin <= s.viewMax - s.viewMin + 1e-4f)
        return atMin ? s.viewMin - s.contentMin : s.viewMax - s.contentMax;
    return std::clamp(wanted, s.viewMax - s.contentMax, s.viewMin - s.contentMin);
}

void ScrollRect::Clamp() {
    Span x, y;
    if (!Spans(x, y)) return;
    MoveContent({Allowed(x, 0.0f, true), Allowed(y, 0.0f, false)});
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const RectTransform* view = viewport();
    Span x, y;
    if (!view || !Spans(x, y)) return;
    const Vec2 wanted{view->worldToLocalMatrix() * Vec4(eventData.delta, 0.0f, 0.0f)};
    MoveContent({horizontal ? Allowed(x, wanted.x, true) : Allowed(x, 0.0f, true),
                 vertical ? Allowed(y, wanted.y, false) : Allowed(y, 0.0f, false)});
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

float ScrollRect::verticalNormalizedPosition() const {
    Span x, y;
    if (!Spans(x, y)) return 1.0f;
    const float range = (y.contentMax - y.contentMin) - (y.viewMax - y.viewMin);
    return range > 1e-4f ? std::clamp((y.viewMin - y.contentMin) / range, 0.0f, 1.0f) : 1.0f;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Span x, y;
    if (!Spans(x, y)) return;
    const float range = (y.contentMax - y.contentMin) - (y.viewMax - y.viewMin);
    if (range <= 1e-4f) return;
    MoveContent({0.0f, y.viewMin - std::clamp(value, 0.0f, 1.0f) * range - y.contentMin});
}

float ScrollRect::horizontalNormalizedPosition() const {
    Span x, y;
    if (!Spans(x, y)) return 0.0f;
    const float range = (x.contentMax - x.contentMin) - (x.viewMax - x.viewMin);
    return range > 1e-4f ? std::clamp((x.viewMin - x.contentMin) / range, 0.0f, 1.0f) : 0.0f;
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    Span x, y;
    if (!Spans(x, y)) return;
    const float range = (x.contentMax - x.contentMin) - (x.viewMax - x.viewMin);
    if (range <= 1e-4f) return;
    MoveContent({x.viewMin - std::clamp(value, 0.0f, 1.0f) * range - x.contentMin, 0.0f});
}

}  // namespace engine
