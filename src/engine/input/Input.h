#pragma once
#include <vector>

#include "engine/object/Math.h"

namespace engine {

/// Where a touch is in its life during the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen (the mouse's left button counts as a finger), as of this frame.
struct Touch {
    /// Small and stable while the finger is down; the lowest free number when it lands.
    int fingerId = 0;
    /// Screen pixels, origin at the bottom left.
    Vec2 position{0.0f};
    /// Movement since the previous frame, in screen pixels.
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game listens to. Escape also stands for the phone's back key.
enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Plus,
    Minus,
    F11
};

/// This frame's input, read by game code; updated once per frame before any physics step or update.
class Input {
  public:
    /// Fingers on the screen this frame, including those that lifted this frame (phase Ended or Canceled).
    static int touchCount();
    /// The touch at `index` (0 .. touchCount() - 1), in the order the fingers landed; throws when out of
    /// range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    /// True in the frame the key was released.
    static bool GetKeyUp(KeyCode key);
    /// True in the frame the key went down.
    static bool GetKeyDown(KeyCode key);
    /// True while the key is held.
    static bool GetKey(KeyCode key);
    /// Where the mouse was last seen, screen pixels from the bottom left.
    static Vec2 mousePosition();
    /// Mouse wheel notches turned this frame (positive y: away from the user, "up").
    static Vec2 mouseScrollDelta();
};

}  // namespace engine
