#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Runtime.h"
#include "engine/gfx/Window.h"

namespace bench_support {

/// Boots the runtime (headless unless asked) in a throw-away folder for one benchmark, quietly, and shuts
/// it down after.
struct RuntimeScope {
    std::filesystem::path root;
    explicit RuntimeScope(bool headless = true) {
        root = std::filesystem::temp_directory_path() / ("grumpel-bench-" + std::to_string(::getpid()));
        engine::RuntimeOptions o;
        o.applicationName = "bench";
        o.assetsFromExecutable = BENCH_ASSETS_FROM_BIN;
        o.headless = headless;
        o.dataDir = root / "data";
        o.cacheDir = root / "cache";
        o.seed = 1;
        o.logLevel = engine::LogLevel::Error;
        o.logToFile = false;
        engine::Runtime::Init(o);
    }
    ~RuntimeScope() {
        engine::Runtime::Shutdown();
        std::filesystem::remove_all(root);
    }
};

/// Opens a window without vsync (540x960 unless asked) for a benchmark that draws, and closes it after; where
/// none opens, the benchmark is skipped with the reason and the scope reads false.
class WindowScope {
  public:
    explicit WindowScope(benchmark::State& state, int width = 540, int height = 960) {
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        std::string error;
        open_ = engine::Window::Open(options, &error);
        if (!open_) state.SkipWithError(("no window: " + error).c_str());
    }
    ~WindowScope() {
        if (open_) engine::Window::Close();
    }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;
    explicit operator bool() const { return open_; }

  private:
    bool open_ = false;
};

}  // namespace bench_support
