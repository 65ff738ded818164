#include <SDL2/SDL.h>
#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>

#include <chrono>
#include <thread>

#include "engine/os/HostLoop.h"
#include "engine/os/Os.h"

namespace engine {
namespace os {

unsigned UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return static_cast<unsigned>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

unsigned HelperThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? cores - 1 : 0;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self.parent_path();
}

void KeepLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

void ReclaimMemory() {
    malloc_trim(0);
}

void PersistData() {}

std::string DisplayProblem() {
    // SDL falls back to an invisible offscreen window when there is no display; people would get a game
    // nobody can see, so that driver counts only when asked for by name (render tests, CI screenshots).
    const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
    const bool asked = askedDriver && *askedDriver;
    if (!asked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    // Without a Wayland session, trying Wayland only prints noise.
    if (!asked && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return {};
}

bool GlesOnly() {
    return false;
}

bool CanReopenWindow() {
    return true;
}

std::optional<Insets> SafeInsets(int, int) {
    return std::nullopt;
}

}  // namespace os

void HostLoop::Run(const HostLoopOptions& options, Frame frame, std::function<void()> done) {
    // Real time: each frame advances by the time the last one took. Vsync paces the loop where the display
    // offers it; otherwise a sleep keeps it near the frame rate.
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.frameSeconds));
    auto last = Clock::now() - period;
    auto due = Clock::now();
    for (;;) {
        const auto start = Clock::now();
        const double elapsed =
            options.fixedFrames ? options.frameSeconds : std::chrono::duration<double>(start - last).count();
        last = start;
        if (!frame(elapsed)) break;
        // Frames fall due every period; after a stall the schedule starts afresh instead of racing.
        due += period;
        const auto now = Clock::now();
        if (due < now - period) due = now;
        if (options.paced) std::this_thread::sleep_until(due);
    }
    if (done) done();
}

}  // namespace engine
