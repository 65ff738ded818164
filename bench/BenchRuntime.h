#pragma once
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

/// Ratios of our side to a baseline from rounds in which both ran back to back, so that each round's two
/// sides meet the same machine: "x_<base>" is the median of the rounds' ratios, "x_<base>_min" and
/// "x_<base>_max" their range, "rounds" how many there were; with the median time of each side per round.
class PairedRounds {
  public:
    void Add(double ours, double base) {
        ours_.push_back(ours);
        base_.push_back(base);
    }
    std::size_t size() const { return ours_.size(); }
    /// `ours` names our side's time and `ratio` the ratio ("x_<base>" when empty).
    void Report(benchmark::State& state, const std::string& base, const char* unit = "ms", double scale = 1e3,
                const std::string& ours = "ours", std::string ratio = "") const {
        if (ours_.empty()) return;
        if (ratio.empty()) ratio = "x_" + base;
        std::vector<double> ratios;
        for (std::size_t i = 0; i < ours_.size(); ++i)
            ratios.push_back(base_[i] > 0 ? ours_[i] / base_[i] : 0.0);
        state.counters[ratio] = Median(ratios);
        state.counters[ratio + "_min"] = *std::min_element(ratios.begin(), ratios.end());
        state.counters[ratio + "_max"] = *std::max_element(ratios.begin(), ratios.end());
        state.counters["rounds"] = static_cast<double>(ratios.size());
        state.counters[ours + "_" + unit] = scale * Median(ours_);
        state.counters[base + "_" + unit] = scale * Median(base_);
    }
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }

  private:
    std::vector<double> ours_, base_;
};

/// Times our side and the plain side of a benchmark in turns within every iteration, so that both meet the
/// same machine, and reports their ratio over rounds of consecutive iterations (at least 5, see
/// PairedRounds), with the time of each side per iteration in microseconds.
class SideBySide {
  public:
    template <class F>
    void Ours(F&& work) {
        ours_.push_back(Seconds(work));
    }
    template <class F>
    void Plain(F&& work) {
        plain_.push_back(Seconds(work));
    }
    void Report(benchmark::State& state, const std::string& plain, std::size_t rounds = 9) const {
        const std::size_t n = std::min(ours_.size(), plain_.size());
        rounds = std::min(rounds, n);
        PairedRounds paired;
        for (std::size_t r = 0; r < rounds; ++r) {
            double ours = 0, base = 0;
            const std::size_t from = r * n / rounds, to = (r + 1) * n / rounds;
            for (std::size_t i = from; i < to; ++i) ours += ours_[i], base += plain_[i];
            paired.Add(ours / static_cast<double>(to - from), base / static_cast<double>(to - from));
        }
        paired.Report(state, plain, "us", 1e6);
    }

  private:
    template <class F>
    static double Seconds(F&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::vector<double> ours_, plain_;
};

}  // namespace bench_support
