#pragma once
#include <optional>
#include "engine/gui/EventHandlers.h"
#include "engine/object/Component.h"

namespace engine {

class RectTransform;

/// A scroll view: dragging inside the viewport moves the content along the axes that scroll, held so that it
/// never leaves a gap inside the viewport (content smaller than the viewport rests where its pivot puts it: a
/// top pivot at the top). Touches that only tap pass to the buttons inside; once a finger drags, the press
/// under it is let go and does not click.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    bool horizontal = false;
    bool vertical = true;
    /// Canvas units the content moves per notch of the mouse wheel.
    float scrollSensitivity = 120.0f;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content);
    /// Null: its own rectangle.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);

    /// 0 shows the content's bottom, 1 its top (the start).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    /// 0 shows the content's left edge (the start), 1 its right.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    /// The wheel moves the content as a drag would: a turn up (towards the start) shows what is above.
    void OnScroll(PointerEventData& eventData) override;
    /// Pulls the content back inside its bounds (the UI does this every frame, after layout).
    void Clamp();
    bool isDragging() const { return dragging_; }

  private:
    // The content's span and the viewport's along one axis, in the viewport's space.
    struct Span {
        float contentMin, contentMax, viewMin, viewMax;
    };
    bool Spans(Span& x, Span& y) const;
    static float Allowed(const Span& s, float wanted, float pivot);
    /// Where the view stands along one axis, 0 to 1; `none` when the content cannot scroll.
    static float NormalizedPosition(const Span& s, float none);
    /// The content move that puts the view at `value` along one axis; none when it cannot scroll.
    static std::optional<float> OffsetFor(const Span& s, float value);
    void MoveContent(Vec2 viewportDelta);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool dragging_ = false;
};

}  // namespace engine
