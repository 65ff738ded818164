#pragma once
#include <cstdlib>
#include <string>

#include "engine/gfx/Window.h"

namespace testing_support {

/// A real GL context without a display, on SDL's offscreen driver. Declare it before the Harness, so that
/// it is torn down after the runtime. `ok` is false (with `error`) where no such context can be made.
struct OffscreenGl {
    std::string error;
    bool ok = false;
    explicit OffscreenGl(engine::GraphicsApi api = engine::GraphicsApi::Auto, int width = 64, int height = 64,
                         int samples = engine::WindowOptions::kAutoSamples) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        options.api = api;
        options.samples = samples;
        ok = engine::Window::Open(options, &error);
    }
    ~OffscreenGl() { engine::Window::Close(); }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;
};

}  // namespace testing_support
