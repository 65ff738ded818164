/*
 * Turns a test's touches and keys into events on the engine's input queue. The three Touch calls
 * only queue, so their caller has to step; Tap, Swipe and PressKey also run the frames in which
 * the events arrive. PressButton finds a button and goes through Tap.
 */
#include <gtest/gtest.h>

#include "engine/gui/Button.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UISystem.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "support/Harness.h"

namespace testing_support {

namespace {
// Test fingers get sources of their own, apart from the mouse and real finger ids.
std::int64_t Source(int finger) {
    return 7000 + finger;
}
void Queue(int finger, engine::InputSystem::PointerAction action, engine::Vec2 position) {
    engine::InputSystem::Get().QueuePointer(Source(finger), action, position);
}
}  // namespace

void Harness::TouchDown(engine::Vec2 position, int finger) {
    Queue(finger, engine::InputSystem::PointerAction::Down, position);
}

void Harness::TouchMove(engine::Vec2 position, int finger) {
    Queue(finger, engine::InputSystem::PointerAction::Move, position);
}

void Harness::TouchUp(engine::Vec2 position, int finger) {
    Queue(finger, engine::InputSystem::PointerAction::Up, position);
}

void Harness::Tap(engine::Vec2 position) {
    // While touches wait for physics steps, either event may take a frame longer to arrive.
    auto& input = engine::InputSystem::Get();
    TouchDown(position);
    // Steps until the queue is empty, so the landing has been delivered before the lift is queued.
    do Step();
    while (input.hasQueuedEvents());
    TouchUp(position);
    do Step();
    while (input.hasQueuedEvents());
}

void Harness::Swipe(engine::Vec2 from, engine::Vec2 to, int frames) {
    TouchDown(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // From x = 0 to 100 in 4 frames this gives 25, 50, 75 and 100. With the landing and the
        // lift, a swipe takes `frames` + 2 frames.
        TouchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        Step();
    }
    TouchUp(to);
    Step();
}

void Harness::PressKey(engine::KeyCode key) {
    engine::InputSystem::Get().QueueKey(key, true);
    Step();
    engine::InputSystem::Get().QueueKey(key, false);
    Step();
}

// Each check reports its own reason, so a failed press tells whether the button was missing,
// disabled or covered.
bool Harness::PressButton(std::string_view name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) {
        ADD_FAILURE() << "PressButton: no active object named '" << name << "'";
        return false;
    }
    auto* button = go->GetComponent<engine::Button>();
    if (!button) {
        ADD_FAILURE() << "PressButton: '" << name << "' has no Button";
        return false;
    }
    if (!button->IsInteractable()) {
        ADD_FAILURE() << "PressButton: the button '" << name << "' is "
                      << (button->isActiveAndEnabled() ? "not interactable" : "disabled");
        return false;
    }
    auto* rect = engine::RectTransform::Of(*go);
    if (!rect) {
        ADD_FAILURE() << "PressButton: '" << name << "' is not a UI object";
        return false;
    }
    // The layout may have changed since the last frame, and the corners below must be current.
    engine::UISystem::Get().UpdateLayout();
    const auto c = rect->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (10, 20) and (110, 60)
    // give (60, 40).
    const engine::Vec2 centre = (engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f;
    engine::GameObject* top = engine::UISystem::Get().Raycast(centre);
    // A label or picture inside the button may be on top. Anything else would take the touch in a
    // real game too, so the press fails.
    if (!top || !top->transform().IsChildOf(go->transform())) {
        ADD_FAILURE() << "PressButton: the centre of '" << name << "' is covered by "
                      << (top ? "'" + top->name() + "'" : std::string("nothing that takes touches"));
        return false;
    }
    // Runs at least two frames, in which the click may destroy the button, so `go` and `button`
    // must not be used afterwards.
    Tap(centre);
    return true;
}

}  // namespace testing_support
