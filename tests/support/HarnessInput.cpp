#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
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
    TouchDown(position);
    Step();
    TouchUp(position);
    Step();
}

void Harness::Swipe(engine::Vec2 from, engine::Vec2 to, int frames) {
    TouchDown(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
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

}  // namespace testing_support
