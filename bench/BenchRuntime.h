#pragma once
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

/// Opens a window without vsync (540x960 and the renderer's multisampling unless asked) for a benchmark that
/// draws, and closes it after; where none opens, the benchmark is skipped with the reason and the scope reads
/// false.
class WindowScope {
  public:
    explicit WindowScope(benchmark::State& state, int width = 540, int height = 960,
                         int samples = engine::WindowOptions::kAutoSamples) {
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.samples = samples;
        options.vsync = false;
        std::string error;
        open_ = engine::Window::Open(options, &error);
        if (!open_)
            state.SkipWithError(
                ("no window: " + error +
                 (error.rfind("no display", 0) == 0
                      ? "; run under xvfb-run (make bench does) or with SDL_VIDEODRIVER=offscreen"
                      : ""))
                    .c_str());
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

/// Times our side and the plain side of a benchmark in turns, so that both meet the same machine, and
/// reports their ratio as the counter "x_<plain>" (with the time of each side per iteration in microseconds).
class SideBySide {
  public:
    template <class F>
    void Ours(F&& work) {
        ours_ += Seconds(work);
    }
    template <class F>
    void Plain(F&& work) {
        plain_ += Seconds(work);
    }
    void Report(benchmark::State& state, const std::string& plain) const {
        const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["ours_us"] = 1e6 * ours_ / n;
        state.counters[plain + "_us"] = 1e6 * plain_ / n;
        state.counters["x_" + plain] = plain_ > 0 ? ours_ / plain_ : 0.0;
    }

  private:
    template <class F>
    static double Seconds(F&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double ours_ = 0, plain_ = 0;
};

}  // namespace bench_support
