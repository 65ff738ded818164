#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/object/Signal.h"

namespace engine {

/// What the system tells the application about itself, in the engine's own terms: game code hears these and
/// never the window's raw events.
struct AppEvent {
    enum class Kind {
        EnterBackground,  // a phone is taking the app off the screen
        EnterForeground,  // and has brought it back
        Minimized,        // the desktop window was minimised
        Restored,         // and shown again
        FileDropped,      // a file was dropped onto the window: `file`
    };
    Kind kind = Kind::EnterForeground;
    std::string file;
};

/// The application's events, raised by the window's event pump in the frame's input poll (and by tests
/// through Window::Dispatch). Listeners hear each event in the order they subscribed. A listener may
/// subscribe or unsubscribe listeners, itself too, while it runs: one removed during an event is not called
/// for it, one added hears the next event first.
class AppEvents {
  public:
    using Listener = std::function<void(const AppEvent&)>;
    /// Returns an id for RemoveListener, never 0.
    static int AddListener(Listener listener) { return Events().Add(std::move(listener)); }
    static void RemoveListener(int id) { Events().Remove(id); }
    static void Dispatch(const AppEvent& event) { Events().Raise(event); }

  private:
    static Signal<const AppEvent&>& Events() {
        static Signal<const AppEvent&> events;
        return events;
    }
};

}  // namespace engine
