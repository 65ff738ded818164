/*
 * Queues SDL events as they arrive and, once per poll, turns them into the touches, key edges and
 * scroll that the static Input functions read. A poll first ages the previous frame's state, then
 * applies the queue in order. A pointer event that would hide a phase of its finger goes back into
 * the queue for the next poll, so a quick tap spreads over several frames. touches_ and sources_
 * run in parallel, one entry per finger at the same index, and must be changed together.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/gfx/Screen.h"
#include "engine/gfx/Window.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
KeyCode FromSdlKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back key
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // + without shift on most layouts
        case SDLK_KP_PLUS:
            return KeyCode::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return KeyCode::Minus;
        case SDLK_F11:
            return KeyCode::F11;
        default:
            return KeyCode::None;
    }
}

// Window coordinates (points, origin top left) to screen pixels (origin bottom left).
Vec2 FromWindowPoint(std::uint32_t windowId, int x, int y) {
    // The scale stays 1 when the window is gone or has no size, which also avoids dividing by
    // zero.
    float sx = 1.0f, sy = 1.0f;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            sx = static_cast<float>(Screen::width()) / static_cast<float>(w);
            sy = static_cast<float>(Screen::height()) / static_cast<float>(h);
        }
    }
    // For a window 300 points high on a 600 pixel screen, sy is 2 and y = 100 becomes 600 - 200 =
    // 400.
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}
}  // namespace

InputSystem::InputSystem() {
    // For the life of the process: the window's listeners outlive every runtime start.
    Window::AddEventListener([this](const SDL_Event& e) { HandleSdlEvent(e); });
}

InputSystem& InputSystem::Get() {
    static InputSystem system;
    return system;
}

// Touches do not change until PollInput applies the event; source tells fingers apart and is not
// the fingerId the game sees.
void InputSystem::QueuePointer(std::int64_t source, PointerAction action, Vec2 position) {
    Event e;
    e.source = source;
    e.action = action;
    e.position = position;
    queue_.push_back(e);
}

void InputSystem::QueueKey(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    Event e;
    e.isKey = true;
    e.key = key;
    e.down = down;
    queue_.push_back(e);
}

// Returns whether the event was taken as input.
bool InputSystem::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // echo of the mouse
            // SDL gives finger positions as fractions of the window from the top left, so y = 0.25
            // on a 1000 pixel screen becomes 750.
            const Vec2 p{event.tfinger.x * static_cast<float>(Screen::width()),
                         (1.0f - event.tfinger.y) * static_cast<float>(Screen::height())};
            const PointerAction action = event.type == SDL_FINGERDOWN ? PointerAction::Down
                                         : event.type == SDL_FINGERUP ? PointerAction::Up
                                                                      : PointerAction::Move;
            QueuePointer(static_cast<std::int64_t>(event.tfinger.fingerId), action, p);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report a touch as a mouse press; taking both would land two fingers for
            // one.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            const Vec2 p = FromWindowPoint(event.button.windowID, event.button.x, event.button.y);
            QueuePointer(kMouse, event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                         p);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its values negated; undoing that gives one sign convention
            // on all settings.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            QueueScroll(Vec2{static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)} * flip);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            const Vec2 p = FromWindowPoint(event.motion.windowID, event.motion.x, event.motion.y);
            // The pointer position is updated at once, button or not; only a drag with the left
            // button held becomes a touch event.
            mouse_ = p;
            if (event.motion.state & SDL_BUTTON_LMASK) QueuePointer(kMouse, PointerAction::Move, p);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is no new press, so it is swallowed without being queued.
            if (event.key.repeat) return true;
            const KeyCode key = FromSdlKey(event.key.keysym.sym);
            if (key == KeyCode::None) return false;
            QueueKey(key, event.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_WINDOWEVENT:
            // Lifts would be lost while another window has focus; end every touch instead of leaving it
            // stuck.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The zero position is never used: a cancelled touch keeps its last position, and
                // the mouse position ignores cancels.
                for (std::int64_t source : sources_) QueuePointer(source, PointerAction::Cancel, Vec2{0.0f});
                for (std::size_t k = 0; k < kKeyCount; ++k)
                    if (keyHeld_[k]) QueueKey(static_cast<KeyCode>(k), false);
                return true;
            }
            return false;
        default:
            return false;
    }
}

void InputSystem::PollInput() {
    // Touches that lifted last frame are gone; the rest rest until an event moves them.
    for (std::size_t i = touches_.size(); i-- > 0;) {
        // Walking backwards keeps the indices still to be visited valid after an erase.
        if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            sources_.erase(sources_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2{0.0f};
    }
    keyUp_.fill(false);
    keyDown_.fill(false);
    // The tap may change the wheel event; its position and scroll are read back, so the game sees
    // what the tap left in them.
    if (tap_ && scrollQueued_ != Vec2{0.0f}) {
        Event wheel;
        wheel.isScroll = true;
        wheel.position = mouse_;
        wheel.scroll = scrollQueued_;
        tap_(wheel);
        mouse_ = wheel.position;
        scrollQueued_ = wheel.scroll;
    }
    scroll_ = scrollQueued_;
    scrollQueued_ = Vec2{0.0f};

    // A touch that began or ended in a frame without a physics step would go unseen by FixedUpdate.
    const bool holdPointers = pointersWaitForFixedStep_ && Time::timeScale() > 0 && !Time::held() &&
                              !FrameLoop::frameTakesFixedStep();
    // The queue is emptied first, so events put back below gather in a fresh list instead of the
    // one being walked.
    std::vector<Event> events;
    events.swap(queue_);
    // The first held_ events were put back by the last poll and have already been tapped. With
    // held_ 2 and five events, only indices 2, 3 and 4 are tapped.
    if (tap_)
        for (std::size_t i = std::min(held_, events.size()); i < events.size(); ++i) tap_(events[i]);
    std::vector<std::int64_t> waiting;  // sources whose events wait, kept in order
    for (const Event& e : events) {
        // Keys are applied at once, even while pointers wait for a physics step.
        if (e.isKey) {
            ApplyKey(e);
            continue;
        }
        // Once one event of a finger waits, its later ones must wait too, or they would overtake
        // it. Down, move and up in one poll: the down applies and the other two wait; the next
        // poll applies both, and the touch goes from Began to Ended.
        if (holdPointers || std::find(waiting.begin(), waiting.end(), e.source) != waiting.end() ||
            !ApplyPointer(e)) {
            waiting.push_back(e.source);
            queue_.push_back(e);
        }
    }
    // Events put back now head the queue, as new ones are appended behind them; this count marks
    // where those begin.
    held_ = queue_.size();
}

// Returns false when the event must wait for a later poll, and true when it is used up, which
// includes events that have no touch to act on.
bool InputSystem::ApplyPointer(const Event& e) {
    if (e.source == kMouse && e.action != PointerAction::Cancel) mouse_ = e.position;
    const int index = FindTouch(e.source);
    Touch* t = index >= 0 ? &touches_[static_cast<std::size_t>(index)] : nullptr;
    const bool lifted = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    switch (e.action) {
        case PointerAction::Down:
            // The lifted touch must stay visible for this frame; the next poll removes it, and the
            // waiting down then starts a new touch.
            if (lifted) return false;
            if (!t) {
                Touch fresh;
                fresh.fingerId = FreeFingerId();
                fresh.position = e.position;
                fresh.phase = TouchPhase::Began;
                touches_.push_back(fresh);
                sources_.push_back(e.source);
                return true;
            }
            [[fallthrough]];  // a second down without a lift: the finger just moved
        case PointerAction::Move:
            if (!t) return true;  // nothing to move
            // A move in the poll that saw the finger land would hide where it landed.
            if (lifted || t->phase == TouchPhase::Began) return false;
            // Several moves in one poll add up: from 10 to 13 to 17 gives a delta of 7. A move to
            // the same place leaves the touch Stationary.
            if (e.position != t->position) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            return true;
        case PointerAction::Up:
        case PointerAction::Cancel:
            if (!t) return true;
            // Lifting in the poll that saw the finger land would overwrite Began before the game
            // could read it.
            if (t->phase == TouchPhase::Began || lifted) return false;
            if (e.action == PointerAction::Up) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            } else {
                t->phase = TouchPhase::Canceled;
            }
            return true;
    }
    return true;
}

// A press and release in one poll set both keyDown_ and keyUp_ and leave the key not held. A
// release of a key that is not held is ignored.
void InputSystem::ApplyKey(const Event& e) {
    const std::size_t k = Index(e.key);
    if (e.down) {
        if (!keyHeld_[k]) keyDown_[k] = true;
        keyHeld_[k] = true;
    } else if (keyHeld_[k]) {
        keyHeld_[k] = false;
        keyUp_[k] = true;
    }
}

int InputSystem::FindTouch(std::int64_t source) const {
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i] == source) return static_cast<int>(i);
    return -1;
}

// Gives the lowest number not in use: with 0 and 2 taken, it is 1. A touch that lifted this frame
// still occupies its number until the next poll.
int InputSystem::FreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool used =
            std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
        if (!used) return id;
    }
}

void InputSystem::Reset() {
    queue_.clear();
    // Must go back to zero with the queue, or the next poll would keep that many new events from
    // the tap.
    held_ = 0;
    touches_.clear();
    sources_.clear();
    keyUp_.fill(false);
    keyDown_.fill(false);
    keyHeld_.fill(false);
    mouse_ = Vec2{0.0f};
    pointersWaitForFixedStep_ = false;
}

int Input::touchCount() {
    return static_cast<int>(InputSystem::Get().touches().size());
}

// Returns a copy, so a touch the caller keeps does not follow later polls.
Touch Input::GetTouch(int index) {
    const auto& touches = InputSystem::Get().touches();
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + ") with " +
                                std::to_string(touches.size()) + " touches");
    return touches[static_cast<std::size_t>(index)];
}

// Refers to the live list, which the next poll changes in place; copy it to keep a frame's
// touches.
const std::vector<Touch>& Input::touches() {
    return InputSystem::Get().touches();
}

bool Input::GetKeyUp(KeyCode key) {
    return InputSystem::Get().KeyUp(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return InputSystem::Get().KeyDown(key);
}
bool Input::GetKey(KeyCode key) {
    return InputSystem::Get().KeyHeld(key);
}
Vec2 Input::mouseScrollDelta() {
    return InputSystem::Get().mouseScrollDelta();
}

Vec2 Input::mousePosition() {
    return InputSystem::Get().mousePosition();
}

}  // namespace engine
