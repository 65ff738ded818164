#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/Options.h"
#include "content/Content.h"
#include "engine/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
    stopRequested = 1;
}

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}
}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode) {
        std::fputs((parsed.message + "\n").c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
    }
    const app::Options& o = parsed.options;

    engine::RuntimeOptions runtime;
    runtime.headless = o.headless;
    runtime.dataDir = o.dataDir;
    runtime.cacheDir = o.cacheDir;
    runtime.assetsDir = o.assetsDir;
    runtime.executableDir = ExecutableDir(argv[0]);
    runtime.seed = o.seed;
    runtime.logLevel = o.logLevel;
    if (!engine::Runtime::Init(runtime)) return 1;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    content::RegisterContent();
    if (!engine::SceneManager::LoadScene(content::kStartupScene)) {
        engine::Runtime::Shutdown();
        return 1;
    }

    const double frame = engine::Runtime::kHeadlessFrame;
    const auto limit = app::FrameLimit(o, frame);
    if (!o.headless)
        engine::Log::Info("No window backend in this build yet: running without one, Ctrl+C stops");
    auto next = std::chrono::steady_clock::now();
    for (std::int64_t n = 0; !stopRequested && !engine::Runtime::quitRequested() && (!limit || n < *limit);
         ++n) {
        engine::Runtime::Step(frame);
        if (!o.headless) {  // keep people's runs in real time until the window paces frames
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(frame));
            std::this_thread::sleep_until(next);
        }
    }
    engine::Log::Info("Stopped after {} frames ({:.2f} s simulated)", engine::Time::frameCount(),
                      engine::Time::realtimeSinceStartup());
    const int exitCode = engine::Runtime::quitRequested().value_or(0);
    engine::Runtime::Shutdown();
    return exitCode;
}
