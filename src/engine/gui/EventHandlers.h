#pragma once
#include "engine/object/Math.h"
#include "engine/object/Ref.h"

namespace engine {

class GameObject;

/// What a pointer handler is told: the finger, where it is and how it moved.
struct PointerEventData {
    int pointerId = 0;  // the touch's fingerId
    Vec2 position{0.0f};
    /// Screen pixels since the previous event of this pointer (a drag's first event: since the press).
    Vec2 delta{0.0f};
    Vec2 pressPosition{0.0f};
    /// Wheel notches of a scroll event (positive y: up).
    Vec2 scrollDelta{0.0f};
    bool dragging = false;
    /// The object the finger landed on (the graphic hit), and the ones handling its press and drag.
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
};

// Components take part in pointer events by deriving from these. The event goes to the first object, from the
// graphic hit up through its parents, with an active and enabled component that handles it.

/// A finger landed on it.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
/// The finger that landed on it lifted (wherever it is now), or started dragging something else.
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
/// A finger landed and lifted on it without dragging anything else.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
/// A finger that landed on it moved past the drag threshold.
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
/// Each movement of a dragging finger; the deltas add up to the finger's whole movement since it landed.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
/// The dragging finger lifted.
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
/// The mouse wheel turned while the pointer was over it.
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
