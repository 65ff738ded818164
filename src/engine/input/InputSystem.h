#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/time/FrameLoop.h"

union SDL_Event;

namespace engine {

/// Turns raw pointer and key events into the per-frame state that Input reports. SDL events (from the
/// window's event pump) and injected ones (tests, autoplay) go through the same queue, applied at the frame's
/// input poll.
class InputSystem final : public FrameSystem {
  public:
    enum class PointerAction { Down, Move, Up, Cancel };
    /// Pointer source of the mouse's left button; SDL finger ids use their own values.
    static constexpr std::int64_t kMouse = -1000;

    static InputSystem& Get();

    /// Queues a pointer event at `position` (screen pixels, origin bottom left) for the next poll.
    void QueuePointer(std::int64_t source, PointerAction action, Vec2 position);
    /// Queues a key going down or up for the next poll.
    void QueueKey(KeyCode key, bool down);
    /// Queues a turn of the mouse wheel (notches; positive y away from the user) for the next poll.
    void QueueScroll(Vec2 notches) { scrollQueued_ += notches; }
    /// Queues what an SDL event means for input (finger, mouse, key, focus loss); false for other events.
    bool HandleSdlEvent(const SDL_Event& event);

    /// Applies the queued events: the frame's touches and keys. An event that would hide a phase or the
    /// landing point (a finger that lands and moves or lifts between two polls) waits for the next poll, so
    /// every touch is seen beginning where it landed, and ending.
    void PollInput() override;
    /// Forgets every touch, key and queued event; pointer events no longer wait for physics steps.
    void Reset();
    /// While on and the clock runs, pointer events wait for a frame that takes a physics step, so that
    /// code reading touches in FixedUpdate sees every touch begin and end (UI then reacts a frame later
    /// now and then).
    void SetPointersWaitForFixedStep(bool on) { pointersWaitForFixedStep_ = on; }

    /// Events queued and not applied yet (held back by a frame without a physics step, for instance).
    bool hasQueuedEvents() const { return !queue_.empty(); }
    const std::vector<Touch>& touches() const { return touches_; }
    /// The key's press and release this frame are used up: later readers this frame see neither (a screen
    /// over the game that handles the back key itself).
    void TakeKey(KeyCode key) { keyUp_[Index(key)] = keyDown_[Index(key)] = false; }
    bool KeyUp(KeyCode key) const { return keyUp_[Index(key)]; }
    bool KeyDown(KeyCode key) const { return keyDown_[Index(key)]; }
    bool KeyHeld(KeyCode key) const { return keyHeld_[Index(key)]; }
    Vec2 mousePosition() const { return mouse_; }
    /// Wheel notches turned since the last poll.
    Vec2 mouseScrollDelta() const { return scroll_; }

    /// One queued event: a pointer's, a key's, or (only as a poll tap sees it) the wheel's.
    struct Event {
        bool isKey = false;
        bool isScroll = false;  // `scroll` notches with the mouse at `position`
        std::int64_t source = 0;
        PointerAction action = PointerAction::Down;
        Vec2 position{0.0f};
        KeyCode key = KeyCode::None;
        bool down = false;
        Vec2 scroll{0.0f};
    };
    /// Sees every event once, at the first poll that takes it up (the wheel's turns first, then the queue in
    /// order; an event held back is not seen again), before it is applied. It may change the event: a
    /// recorder rounds positions to what it keeps, so that the game plays what a replay will.
    using PollTap = std::function<void(Event&)>;
    void SetPollTap(PollTap tap) { tap_ = std::move(tap); }
    /// Puts the mouse at `position` without touching (where a replayed wheel turn points).
    void MoveMouse(Vec2 position) { mouse_ = position; }

  private:
    InputSystem();
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::F11) + 1;
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

    // Returns false when the event must wait for the next poll.
    bool ApplyPointer(const Event& e);
    void ApplyKey(const Event& e);
    int FindTouch(std::int64_t source) const;
    int FreeFingerId() const;

    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    std::vector<std::int64_t> sources_;  // pointer source of each touch, same order
    std::array<bool, kKeyCount> keyUp_{}, keyDown_{}, keyHeld_{};
    Vec2 mouse_{0.0f};
    Vec2 scroll_{0.0f}, scrollQueued_{0.0f};
    bool pointersWaitForFixedStep_ = false;
    PollTap tap_;
    std::size_t held_ = 0;  // events at the queue's front that the last poll held back
};

}  // namespace engine
