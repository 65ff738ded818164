#pragma once
#include <SDL2/SDL_events.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/Os.h"

namespace engine {

class Texture2D;

/// Which GL flavour the window's context speaks.
enum class GraphicsApi {
    Auto,  // desktop GL 3.3 core, else OpenGL ES 3.0 (devices that have only ES)
    Gl,    // desktop GL 3.3 core only
    Gles,  // OpenGL ES 3.0 only, as on phones
};

/// How the game's window opens.
struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title;
    bool fullScreen = false;
    bool vsync = true;
    GraphicsApi api = GraphicsApi::Auto;
    /// Samples per pixel of the window's multisampling: 0, 2 or 4; kAutoSamples takes 4 on a GPU and none on
    /// a software renderer, where it would double the cost of every frame.
    int samples = kAutoSamples;
    static constexpr int kAutoSamples = -1;
    std::string appId;  // the window's class, so that desktops match it to the menu entry of that id
    std::shared_ptr<Texture2D> icon;  // none: the desktop's default
};

/// The SDL window and its GL 3.3 core or ES 3.0 context. It owns the event pump, which runs in the frame
/// loop's input poll: window events (resize, close, F11 for full screen) are handled here, and every event is
/// passed on to the listeners, in the order they subscribed.
///
/// Input and other systems subscribe once, e.g. in their constructor or Init:
///     listenerId_ = Window::AddEventListener([this](const SDL_Event& e) { OnEvent(e); });
/// and unsubscribe with Window::RemoveEventListener(listenerId_). Listeners work headless too: nothing
/// arrives then except what a test hands to Window::Dispatch. Raw events are the engine's own business: what
/// the game hears of the system arrives as input (engine/input) and AppEvents (engine/gfx/AppEvents.h),
/// raised here after the raw listeners.
class Window {
  public:
    using Listener = std::function<void(const SDL_Event&)>;

    /// Opens the window with a GL context of `options.api`; false, with `error` set to one line, when no
    /// display or no such context can be had. Writes nothing itself, so it may run before the log is set up.
    static bool Open(const WindowOptions& options, std::string* error = nullptr);
    /// One line on the window, its video driver and GL version, for the log.
    static std::string Describe();
    /// The window as desktop services name a parent window ("x11:1e00007"); empty headless and where the
    /// windowing system gives no such name (Wayland wants an exported handle).
    static std::string ParentWindowId();
    /// Destroys the context (GPU objects die with it) and the window.
    static void Close();
    static bool isOpen() { return window_ != nullptr; }
    /// The open context is OpenGL ES (shaders take the ES version line).
    static bool isGles() { return gles_; }
    /// Samples per pixel of the window's picture (0: no multisampling).
    static int samples() { return samples_; }
    /// True for a GL_RENDERER string of a renderer that draws on the CPU (Mesa's llvmpipe, softpipe, ...).
    static bool IsSoftwareRenderer(std::string_view renderer);
    /// The user asked to close the window (or the process was asked to quit).
    static bool closeRequested() { return closeRequested_; }

    /// Subscribes to every SDL event; returns an id for RemoveEventListener.
    static int AddEventListener(Listener listener);
    static void RemoveEventListener(int id);
    /// Hands one event to the window's own handling and then to every listener (tests feed events here).
    static void Dispatch(const SDL_Event& event);
    /// Drains SDL's queue through Dispatch. Called by the renderer's input poll; nothing headless.
    static void PumpEvents();

    /// Shows the frame drawn into the window.
    static void SwapBuffers();
    static void SetFullScreen(bool on);
    /// Drawable size in pixels.
    static int drawableWidth();
    static int drawableHeight();

  private:
    static void UpdateScreenSize();
    static void SetIcon(const Texture2D& icon);

    static inline SDL_Window* window_ = nullptr;
    static inline void* context_ = nullptr;
    static inline bool gles_ = false;
    static inline int samples_ = 0;
    static inline bool closeRequested_ = false;
    static inline SDL_Rect windowed_{0, 0, 0, 0};
    static inline os::Insets
        hostInsets_;  // the host's safe-area insets last applied  // where the window was before full screen
    struct Entry {
        int id;
        Listener listener;
    };
    static inline std::vector<Entry> listeners_;
    static inline int nextId_ = 1;
};

}  // namespace engine
