#include "engine/gfx/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "engine/gfx/Gl.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/gfx/AppEvents.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Texture2D.h"
#include "engine/log/Log.h"
#include "engine/os/Os.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {
// Mesa keeps allocations made while it sets up a window's context that it never frees (a megabyte with
// multisampling); they are the driver's, not ours, so sanitizer builds do not report them.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() {
        __lsan_disable();
    }
    ~DriverAllocations() {
        __lsan_enable();
    }
#endif
};

// What a raw event means to the application, in the engine's terms; false for every other event.
bool ToAppEvent(const SDL_Event& event, AppEvent& out) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            out.kind = AppEvent::Kind::EnterBackground;
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            out.kind = AppEvent::Kind::EnterForeground;
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                out.kind = AppEvent::Kind::Minimized;
            else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                out.kind = AppEvent::Kind::Restored;
            else
                return false;
            return true;
        case SDL_DROPFILE:
            if (!event.drop.file) return false;
            out.kind = AppEvent::Kind::FileDropped;
            out.file = event.drop.file;
            return true;
        default:
            return false;
    }
}
}  // namespace

bool Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        Close();
        return false;
    };
    if (window_) Close();
    closeRequested_ = false;
    if (std::string problem = os::DisplayProblem(); !problem.empty()) return fail(std::move(problem));
    const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
    const bool asked = askedDriver && *askedDriver;
    // SDL reads the class when video starts; a class set by the user stays.
    if (!options.appId.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display (") + SDL_GetError() + ")");
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!asked && (driver == "offscreen" || driver == "dummy"))
        return fail("no display (only the invisible '" + driver + "' video driver is available)");

    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::vector<bool> flavours;  // true: ES
    const GraphicsApi api = os::GlesOnly() ? GraphicsApi::Gles : options.api;
    if (api != GraphicsApi::Gles) flavours.push_back(false);
    if (api != GraphicsApi::Gl) flavours.push_back(true);
    // A window with `samples` per pixel, or with none where the driver has no multisampling.
    auto create = [&](int samples, Uint32 extraFlags) {
        [[maybe_unused]] const DriverAllocations untracked;
        for (bool es : flavours) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                                es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
            for (int tried : {samples, 0}) {
                SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, tried > 0 ? 1 : 0);
                SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, tried);
                window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, std::max(options.width, 1),
                                           std::max(options.height, 1), flags | extraFlags);
                if (window_) context_ = SDL_GL_CreateContext(window_);
                if (context_) {
                    gles_ = es;
                    samples_ = tried;
                    return true;
                }
                if (window_) SDL_DestroyWindow(window_);
                window_ = nullptr;
                if (tried == 0) break;
            }
        }
        return false;
    };
    auto destroy = [] {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
    };
    bool made = false;
    if (options.samples == WindowOptions::kAutoSamples && !os::CanReopenWindow()) {
        made = create(0, 0);  // the host chooses for it (the page passes --msaa)
    } else if (options.samples == WindowOptions::kAutoSamples) {
        // Smooth edges suit the cartoon look where the GPU pays for them; the renderer is known only once a
        // context exists, so a hidden window asks first and is shown when it will do.
        made = create(0, SDL_WINDOW_HIDDEN);
        if (made) {
            SDL_GL_MakeCurrent(window_, context_);
            const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            if (IsSoftwareRenderer(renderer ? renderer : "")) {
                SDL_ShowWindow(window_);
            } else {
                destroy();
                made = create(4, 0);
            }
        }
    } else {
        made = create(options.samples, 0);
    }
    if (!made) {
        const char* wanted = api == GraphicsApi::Gl     ? "an OpenGL 3.3 core"
                             : api == GraphicsApi::Gles ? "an OpenGL ES 3.0"
                                                        : "an OpenGL 3.3 core or ES 3.0";
        return fail(std::string("no window with ") + wanted + " context (" + SDL_GetError() + ")");
    }
    SDL_GL_MakeCurrent(window_, context_);
    os::KeepLibrariesLoaded();
    if (samples_ > 0 && SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_) != 0) samples_ = 0;
    if (options.vsync) SDL_GL_SetSwapInterval(1);
    if (options.icon) SetIcon(*options.icon);
    Graphics::ContextCreated();
    Screen::fullScreen_ = options.fullScreen;
    UpdateScreenSize();
    return true;
}

std::string Window::ParentWindowId() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window_) return {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
        return fmt::format("x11:{:x}", static_cast<unsigned long>(info.info.x11.window));
#endif
    return {};
}

std::string Window::Describe() {
    if (!window_) return "No window";
    // ES version strings already start with "OpenGL ES".
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return fmt::format("Window {}x{} ({}, {}{}, {}, {})", Screen::width(), Screen::height(),
                       SDL_GetCurrentVideoDriver(), gles_ ? "" : "OpenGL ",
                       reinterpret_cast<const char*>(glGetString(GL_VERSION)), renderer ? renderer : "?",
                       samples_ > 0 ? fmt::format("{}x multisampling", samples_) : "no multisampling");
}

bool Window::IsSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

void Window::Close() {
    os::KeepLibrariesLoaded();  // also those the driver loaded while drawing
    if (context_) {
        Graphics::ContextDestroyed();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        gles_ = false;
        samples_ = 0;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

int Window::AddEventListener(Listener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Window::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Window::Dispatch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateScreenSize();
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) SetFullScreen(!Screen::fullScreen());
            break;
        default:
            break;
    }
    // A listener may subscribe or unsubscribe others while we walk: walk a snapshot.
    const auto snapshot = listeners_;
    for (const Entry& e : snapshot) {
        const bool stillThere =
            std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& l) { return l.id == e.id; });
        if (stillThere) e.listener(event);
    }
    if (AppEvent app; ToAppEvent(event, app)) AppEvents::Dispatch(app);
}

void Window::PumpEvents() {
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Dispatch(event);
        // The dropped file's name is the program's to free once handled.
        if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
    }
    // The drawable is asked for every frame: leaving full screen, some window systems report the old size
    // right after the switch and send no resize afterwards, which left the picture zoomed and clicks off.
    UpdateScreenSize();
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetFullScreen(bool on) {
    const bool was = Screen::fullScreen_;
    Screen::fullScreen_ = on;
    if (!window_) return;
    if (on && !was) {
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Error("Full screen switch failed: {}", SDL_GetError());
    if (!on && was && windowed_.w > 0) {
        // Back to exactly the window there was. Without this, a window system that sends no resize on the
        // way back (or none at all, with no window manager) leaves SDL holding the full-screen size: the
        // picture stayed zoomed and cropped, and clicks landed off their buttons.
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    UpdateScreenSize();
}

int Window::drawableWidth() {
    int w = Screen::width(), h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() {
    int w = 0, h = Screen::height();
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::UpdateScreenSize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0 && (w != Screen::width_ || h != Screen::height_)) {
        Log::Debug("Screen {}x{}", w, h);
        Screen::width_ = w;
        Screen::height_ = h;
    }
    // A host that reports the parts a notch or the bars cover (a phone's browser) has its say at every
    // turn of the phone and resize of its bars.
    if (const auto insets = os::SafeInsets(Screen::width_, Screen::height_);
        insets && *insets != hostInsets_) {
        hostInsets_ = *insets;
        const bool none = *insets == os::Insets{};
        Screen::SetSafeArea(none ? std::nullopt
                                 : std::optional<Rect>(Rect{
                                       static_cast<float>(insets->left), static_cast<float>(insets->bottom),
                                       static_cast<float>(Screen::width_ - insets->left - insets->right),
                                       static_cast<float>(Screen::height_ - insets->top - insets->bottom)}));
    }
}

void Window::SetIcon(const Texture2D& picture) {
    const Texture2D* icon = &picture;
    const auto& px = icon->GetPixels32();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, icon->width(), icon->height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    for (int y = 0; y < icon->height(); ++y)  // surfaces run top-down
        SDL_memcpy(static_cast<Uint8*>(surface->pixels) + (icon->height() - 1 - y) * surface->pitch,
                   &px[static_cast<std::size_t>(y) * icon->width()],
                   static_cast<std::size_t>(icon->width()) * 4);
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

}  // namespace engine
