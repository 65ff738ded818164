#pragma once
#include <vector>

#include "engine/gui/EventHandlers.h"
#include "engine/input/Input.h"
#include "engine/object/Ref.h"

namespace engine {

class Component;

/// Turns touches into pointer events on the UI: down on the handler the finger lands on, up when it lifts, a
/// click when it lifts on the same handler it landed on, and drag events once it has moved dragThreshold
/// pixels. A finger that starts dragging lets go of its press, so it will not click. Every handler runs
/// guarded: an exception is logged and the events go on.
class EventSystem {
  public:
    static EventSystem& Get();

    /// Screen pixels a finger must move before a drag begins.
    float dragThreshold = 10.0f;

    /// Delivers the events of this frame's touches (the UI system calls it at the input poll).
    void Process(const std::vector<Touch>& touches);
    /// A wheel turn of `notches` with the pointer at `screenPoint`: to the first scroll handler under it.
    void Scroll(Vec2 screenPoint, Vec2 notches);
    /// Some finger is being followed.
    bool busy() const { return !pointers_.empty(); }
    /// Forgets every finger without telling anyone.
    void Reset() { pointers_.clear(); }
    /// Whether a raycast-target graphic lies under the point.
    static bool IsPointerOverUI(Vec2 screenPoint);

  private:
    struct Pointer {
        PointerEventData data;
        Ref<Component> press;
        Ref<Component> drag;
        bool eligibleForClick = true;
    };
    void Begin(const Touch& touch);
    void Move(Pointer& p, const Touch& touch);
    void End(Pointer& p, const Touch& touch);

    std::vector<Pointer> pointers_;
};

}  // namespace engine
