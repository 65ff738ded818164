#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "engine/os/HostLoop.h"
#include "engine/os/Os.h"

// clang-format off
// The page (the game's index.html) provides Module.grumpelPersist and Module.grumpelSafeInsets.
EM_JS(void, grumpel_persist_data, (), {
    if (Module["grumpelPersist"]) Module["grumpelPersist"]();
});

EM_JS(int, grumpel_safe_insets, (int* out, int width, int height), {
    const insets = Module["grumpelSafeInsets"] ? Module["grumpelSafeInsets"]() : null;
    const canvas = Module["canvas"];
    if (!insets || !canvas || !canvas.clientWidth || !canvas.clientHeight) return 0;
    // CSS pixels to drawable pixels: the canvas is drawn at the device's pixel ratio.
    const sx = width / canvas.clientWidth;
    const sy = height / canvas.clientHeight;
    HEAP32[(out >> 2) + 0] = Math.round(insets.left * sx);
    HEAP32[(out >> 2) + 1] = Math.round(insets.top * sy);
    HEAP32[(out >> 2) + 2] = Math.round(insets.right * sx);
    HEAP32[(out >> 2) + 3] = Math.round(insets.bottom * sy);
    return 1;
});
// clang-format on

namespace {
void Push(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

void PushKey(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDLK_ESCAPE;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&event);
}
}  // namespace

// A touch the browser took over (a system gesture, a scroll it decided on) ends without a lift: the page
// hands it on as a cancel of every touch, as a desktop window's lost focus is, so that it throws nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void grumpel_touches_cancelled() {
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
}

// The browser's back gesture: the page catches it and hands it on as the phone's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void grumpel_back_pressed() {
    PushKey(SDL_KEYDOWN);
    PushKey(SDL_KEYUP);
}

namespace engine {
namespace os {

unsigned UsableProcessors() {
    return 1;
}

unsigned HelperThreads() {
    return 0;  // the page runs without shared-memory threads, which would need a cross-origin isolated host
}

std::filesystem::path ExecutableDir() {
    return "/bin";  // the page packs the assets where an installed program finds them
}

void ReclaimMemory() {}  // a page's memory only grows

void KeepLibrariesLoaded() {}

void PersistData() {
    grumpel_persist_data();
}

std::string DisplayProblem() {
    return {};
}

bool GlesOnly() {
    return true;
}

bool CanReopenWindow() {
    return false;  // a canvas keeps the attributes of its first WebGL context
}

std::optional<Insets> SafeInsets(int drawableWidth, int drawableHeight) {
    int values[4] = {0, 0, 0, 0};
    if (!grumpel_safe_insets(values, drawableWidth, drawableHeight)) return std::nullopt;
    return Insets{values[0], values[1], values[2], values[3]};
}

}  // namespace os

namespace {
struct WebLoop {
    HostLoopOptions options;
    HostLoop::Frame frame;
    std::function<void()> done;
    double lastMs = 0.0;
    bool fresh = true;  // the next frame is the first, or the first after the page was hidden
};
WebLoop* running = nullptr;

void Finish() {
    emscripten_cancel_main_loop();
    WebLoop* loop = std::exchange(running, nullptr);
    if (loop->done) loop->done();
    delete loop;
}

void Tick() {
    WebLoop& loop = *running;
    const double nowMs = emscripten_get_now();
    if (loop.options.fixedFrames && !loop.options.paced) {
        // Fixed frames go as fast as the machine allows, a display frame's worth at a time.
        const double untilMs = nowMs + 12.0;
        do {
            if (!loop.frame(loop.options.frameSeconds)) return Finish();
        } while (emscripten_get_now() < untilMs);
        return;
    }
    const double elapsed =
        loop.fresh || loop.options.fixedFrames ? loop.options.frameSeconds : (nowMs - loop.lastMs) / 1000.0;
    loop.fresh = false;
    loop.lastMs = nowMs;
    if (!loop.frame(elapsed)) Finish();
}

// A hidden page is a phone app sent to the background: the game hears so as it would there, and its clock
// does not count the time away.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        grumpel_touches_cancelled();
        Push(SDL_APP_WILLENTERBACKGROUND);
        Push(SDL_APP_DIDENTERBACKGROUND);
    } else {
        Push(SDL_APP_WILLENTERFOREGROUND);
        Push(SDL_APP_DIDENTERFOREGROUND);
        if (running) running->fresh = true;
    }
    return EM_FALSE;
}
}  // namespace

void HostLoop::Run(const HostLoopOptions& options, Frame frame, std::function<void()> done) {
    running = new WebLoop{options, std::move(frame), std::move(done)};
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // The browser's own pace (its animation frames); main returns and the page keeps the program alive.
    emscripten_set_main_loop(Tick, 0, EM_FALSE);
}

}  // namespace engine
