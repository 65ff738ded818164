#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

/// What the runtime needs to start: who runs it, where files live, how much to log, the random seed.
struct RuntimeOptions {
    std::string applicationName = "engine";  // the folder under the XDG homes, and "<name>.log"
    std::filesystem::path assetsFromExecutable = "assets";  // the installed layout, from the program's folder
    std::string defaultFont;  // asset path of Font::Default(); empty: the system's font
    bool headless = true;
    std::filesystem::path dataDir;        // empty: XDG default
    std::filesystem::path cacheDir;       // empty: XDG default
    std::filesystem::path configDir;      // empty: XDG default
    std::filesystem::path assetsDir;      // empty: searched (see Resources::FindAssetRoot)
    std::filesystem::path executableDir;  // empty: the running program's (Paths::executableDir)
    std::optional<std::uint64_t> seed;    // empty: drawn from the clock
    LogLevel logLevel = LogLevel::Info;
    bool logToFile = true;      // "<applicationName>.log" in the data path
    bool recordSounds = false;  // every AudioSource keeps a record of what it did (tests turn it on)
};

/// Start-up and shutdown of the runtime's services, and the headless frame step.
class Runtime {
  public:
    /// Headless frames advance real time by this fixed step, so runs replay exactly.
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

    /// Sets up paths, log, preferences, assets, the random seed and the frame-loop systems.
    /// False (with an error line) when the data or cache folder cannot be made or no asset folder is found.
    static bool Init(const RuntimeOptions& options);
    /// Destroys every object (their OnDisable/OnDestroy run), ends routines, saves preferences, flushes the
    /// log.
    static void Shutdown();
    static bool initialized() { return initialized_; }
    static bool headless() { return headless_; }

    /// Runs one frame of `unscaledSeconds` (headless: kHeadlessFrame).
    static void Step(double unscaledSeconds = kHeadlessFrame);

    /// Runs `hook` during Shutdown, after every object is gone (for state kept outside objects).
    static void AddShutdownHook(void (*hook)());

    /// Asks the program to end after the current frame with `exitCode` (start-up that cannot complete).
    static void RequestQuit(int exitCode);
    /// The exit code asked for, or nullopt while the program should go on.
    static std::optional<int> quitRequested() { return quitCode_; }

    /// Asks for unused memory back: frees the allocator's spare pages. Caches of loaded assets are
    /// kept, since the game reloads them at once after each request.
    static void ReclaimMemory();

  private:
    static inline bool initialized_ = false;
    static inline bool headless_ = true;
    static inline std::optional<int> quitCode_;
    static inline std::vector<void (*)()> shutdownHooks_;
};

}  // namespace engine
