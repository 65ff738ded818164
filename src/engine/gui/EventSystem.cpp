/*
 * Follows each finger from landing to lifting and turns its touches into calls on UI components.
 * Process matches touches to stored pointers by finger id and hands them to Begin, Move and End.
 * Begin decides which components get the press and the drag; the later steps keep to that choice
 * wherever the finger goes, and only the click looks again at what lies under it. Handlers run in
 * the middle of this and may change the pointer list themselves.
 */
#include "engine/gui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/gui/UISystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

namespace {
// The first live, enabled component implementing H on `from` or above it.
template <class H>
Component* FindHandler(GameObject* from) {
    // The nearest object wins, and within one object the first matching component in its list. A
    // null `from` skips the loop and gives null.
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            Component* component = c.get();
            if (!component->IsAlive() || component->IsDestroying() || !component->isActiveAndEnabled())
                continue;
            if (dynamic_cast<H*>(component)) return component;
        }
    }
    return nullptr;
}

// Calls the handler's method on `target` when it still exists and implements H.
template <class H>
void Send(const Ref<Component>& target, const char* hook, void (H::*method)(PointerEventData&),
          PointerEventData& data) {
    Component* component = target.Get();
    if (!component || component->IsDestroying()) return;
    auto* handler = dynamic_cast<H*>(component);
    // A press target may have been found through its click interface alone, so lacking this one is
    // normal and the event is simply dropped.
    if (!handler) return;
    World::Guard(*component, hook, [&] { (handler->*method)(data); });
}

GameObject* ObjectOf(Component* c) {
    return c ? &c->gameObject() : nullptr;
}
}  // namespace

EventSystem& EventSystem::Get() {
    static EventSystem system;
    return system;
}

bool EventSystem::IsPointerOverUI(Vec2 screenPoint) {
    return UISystem::Get().Raycast(screenPoint) != nullptr;
}

void EventSystem::Process(const std::vector<Touch>& touches) {
    // Fingers that vanished without lifting (a reset) are let go quietly.
    std::erase_if(pointers_, [&touches](const Pointer& p) {
        return std::none_of(touches.begin(), touches.end(),
                            [&p](const Touch& t) { return t.fingerId == p.data.pointerId; });
    });
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            // A finger id that lands again while still followed starts afresh; the old pointer
            // gets no up event.
            std::erase_if(pointers_,
                          [&touch](const Pointer& p) { return p.data.pointerId == touch.fingerId; });
            Begin(touch);
            continue;
        }
        auto it = std::find_if(pointers_.begin(), pointers_.end(),
                               [&touch](const Pointer& p) { return p.data.pointerId == touch.fingerId; });
        // A finger without a pointer, for instance after Reset() in mid-gesture, is ignored until
        // it lands again.
        if (it == pointers_.end()) continue;
        // Movement goes first even when the finger lifts in the same touch, so a last jump can
        // still begin a drag and cancel the click.
        if (touch.deltaPosition != Vec2{0.0f}) Move(*it, touch);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            // Handlers may have changed the list; find the pointer again.
            auto again = std::find_if(pointers_.begin(), pointers_.end(), [&touch](const Pointer& p) {
                return p.data.pointerId == touch.fingerId;
            });
            if (again == pointers_.end()) continue;
            // The pointer leaves the list before End runs, so handlers called there can change the
            // list without disturbing the data End works on, and busy() no longer counts this
            // finger.
            Pointer p = std::move(*again);
            pointers_.erase(again);
            End(p, touch);
        }
    }
}

void EventSystem::Scroll(Vec2 screenPoint, Vec2 notches) {
    GameObject* hit = UISystem::Get().Raycast(screenPoint);
    PointerEventData data;
    data.pointerId = -1;
    data.position = screenPoint;
    data.scrollDelta = notches;
    data.pointerCurrentRaycast = hit;
    Send<IScrollHandler>(FindHandler<IScrollHandler>(hit), "OnScroll", &IScrollHandler::OnScroll, data);
}

void EventSystem::Begin(const Touch& touch) {
    Pointer p;
    p.data.pointerId = touch.fingerId;
    p.data.position = p.data.pressPosition = touch.position;
    GameObject* hit = UISystem::Get().Raycast(touch.position);
    p.data.pointerCurrentRaycast = hit;
    Component* press = FindHandler<IPointerDownHandler>(hit);
    // Down handlers take precedence over click handlers, even when the click handler is nearer to
    // the graphic hit. A component that only handles clicks still becomes the press target, as End
    // needs one to click.
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    p.press = press;
    p.drag = FindHandler<IDragHandler>(hit);
    p.data.pointerPress = ObjectOf(press);
    p.data.pointerDrag = ObjectOf(p.drag.Get());
    pointers_.push_back(p);
    Pointer& stored = pointers_.back();
    // The handler gets a copy, made after the pointer is stored: what it writes there is not kept,
    // and the data outlives a Reset() from inside the handler.
    PointerEventData data = stored.data;
    Send<IPointerDownHandler>(press, "OnPointerDown", &IPointerDownHandler::OnPointerDown, data);
}

void EventSystem::Move(Pointer& p, const Touch& touch) {
    p.data.position = touch.position;
    // With nothing to drag, `dragging` stays false however far the finger wanders, so it can come
    // back and still click.
    if (!p.drag) return;
    PointerEventData& data = p.data;
    if (!data.dragging) {
        // With the default threshold of 10, a press at (100, 100) that reaches (106, 108) has
        // moved exactly 10 and starts the drag with delta (6, 8).
        if (glm::length(touch.position - data.pressPosition) < dragThreshold) return;
        data.dragging = true;
        data.delta = touch.position - data.pressPosition;  // the whole way so far, so the deltas add up
        const Ref<Component> drag = p.drag;
        const Ref<Component> press = p.press;
        PointerEventData copy = data;
        Send<IBeginDragHandler>(drag, "OnBeginDrag", &IBeginDragHandler::OnBeginDrag, copy);
        if (press && press != drag) {
            // Dragging something else: the press is let go and will not click.
            Send<IPointerUpHandler>(press, "OnPointerUp", &IPointerUpHandler::OnPointerUp, copy);
            // Emptying the press also keeps End from sending a second up event.
            p.press.Reset();
            p.eligibleForClick = false;
        }
        Send<IDragHandler>(drag, "OnDrag", &IDragHandler::OnDrag, copy);
        return;
    }
    data.delta = touch.deltaPosition;
    PointerEventData copy = data;
    Send<IDragHandler>(p.drag, "OnDrag", &IDragHandler::OnDrag, copy);
}

void EventSystem::End(Pointer& p, const Touch& touch) {
    PointerEventData data = p.data;
    data.position = touch.position;
    data.delta = Vec2{0.0f};
    // Up comes before click, and a cancelled touch gets it too, though it never clicks.
    Send<IPointerUpHandler>(p.press, "OnPointerUp", &IPointerUpHandler::OnPointerUp, data);
    if (touch.phase == TouchPhase::Ended && p.eligibleForClick && p.press) {
        GameObject* hit = UISystem::Get().Raycast(touch.position);
        // The component found under the lifting finger must be the very one that took the press.
        // If a child took the press as a down handler and the click handler is another component
        // on its parent, no click is sent.
        if (Component* click = FindHandler<IPointerClickHandler>(hit); click && click == p.press.Get())
            Send<IPointerClickHandler>(p.press, "OnPointerClick", &IPointerClickHandler::OnPointerClick,
                                       data);
    }
    if (data.dragging) Send<IEndDragHandler>(p.drag, "OnEndDrag", &IEndDragHandler::OnEndDrag, data);
}

}  // namespace engine
