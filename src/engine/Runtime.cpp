#include "engine/Runtime.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/anim/AnimSystem.h"
#include "engine/gfx/Renderer.h"
#include "engine/gui/Font.h"
#include "engine/gui/UISystem.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/object/World.h"
#include "engine/os/Os.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/random/Random.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/AudioSource.h"
#include "engine/sound/AudioSystem.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
TweenSystem& Tweens() {
    static TweenSystem system;
    return system;
}

/// A service of the runtime: its part of the frame (null: none), and what it does when the runtime starts
/// and stops (null: nothing).
struct RuntimeSystem {
    FrameSystem* (*frame)();
    void (*start)();
    void (*stop)();
};

// The runtime's systems in frame order: within each phase of a frame (see FrameLoop::RunFrame) they run in
// this order. Start-up walks the list forwards, teardown backwards, once every object is gone.
const RuntimeSystem kSystems[] = {
    {[]() -> FrameSystem* { return &SceneManager::System(); }, nullptr, nullptr},
    {[]() -> FrameSystem* { return &PhysicsWorld::Get(); }, nullptr, [] { PhysicsWorld::Get().Reset(); }},
    {[]() -> FrameSystem* { return &NavSystem::Get(); }, nullptr, [] { NavSystem::Get().Reset(); }},
    {[]() -> FrameSystem* { return &AnimSystem::Get(); }, nullptr, [] { AnimSystem::Get().Reset(); }},
    {[]() -> FrameSystem* { return &Tweens(); }, nullptr, &Tween::CancelAll},
    {[]() -> FrameSystem* { return &Renderer::Get(); }, nullptr, &Renderer::Shutdown},
    // After the renderer, whose input poll pumps the window's events into it.
    {[]() -> FrameSystem* { return &InputSystem::Get(); }, [] { InputSystem::Get().Reset(); }, nullptr},
    // After input: touches become UI events before the frame's Starts and Update.
    {[]() -> FrameSystem* { return &UISystem::Get(); }, [] { UISystem::Get().Reset(); }, nullptr},
    {nullptr, [] { AudioSystem::Init(Runtime::headless()); }, &AudioSystem::Shutdown},
};
}  // namespace

bool Runtime::Init(const RuntimeOptions& options) {
    if (initialized_) Shutdown();
    Log::SetLevel(options.logLevel);  // before the first lines, which Paths may write
    Paths::SetApplicationName(options.applicationName);
    if (!Paths::Init(options.dataDir, options.cacheDir, options.configDir)) return false;
    Log::Init(options.logLevel,
              options.logToFile ? Paths::persistentDataPath() / (Paths::applicationName() + ".log") : "");
    headless_ = options.headless;
    AudioSource::SetRecording(options.recordSounds);
    quitCode_.reset();
    for (const auto& dir : {Paths::persistentDataPath(), Paths::temporaryCachePath()}) {
        if (const int removed = RemoveStaleTemporaries(dir))
            Log::Info("Removed {} temporary files of saves that were cut short in '{}'", removed,
                      dir.string());
    }

    const std::uint64_t seed =
        options.seed
            ? *options.seed
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::Seed(seed);
    PlayerPrefs::Reload();
    Resources::SetAssetsFromExecutable(options.assetsFromExecutable);
    Font::SetDefault(options.defaultFont);
    const auto executableDir = options.executableDir.empty() ? Paths::executableDir() : options.executableDir;
    if (!Resources::FindAssetRoot(options.assetsDir, executableDir)) {
        Log::Shutdown();
        return false;
    }

    FrameLoop::ResetClock();
    for (const RuntimeSystem& system : kSystems) {
        if (system.start) system.start();
        if (system.frame) FrameLoop::AddSystem(system.frame());
    }
    initialized_ = true;
    Log::Info("Runtime started ({}, seed {}, data '{}', assets '{}')", headless_ ? "headless" : "windowed",
              seed, Paths::persistentDataPath().string(), Resources::assetRoot().string());
    return true;
}

void Runtime::Shutdown() {
    if (!initialized_) return;
    // A scene load still queued would build objects again; then the objects go, while every system that
    // their OnDisable and OnDestroy may call still runs.
    SceneManager::CancelPending();
    World::Get().Clear();
    RoutineScheduler::Get().Clear();
    for (auto it = std::rbegin(kSystems); it != std::rend(kSystems); ++it) {
        if (it->frame) FrameLoop::RemoveSystem(it->frame());
        if (it->stop) it->stop();
    }
    for (auto hook : std::exchange(shutdownHooks_, {})) hook();
    if (!PlayerPrefs::Save())
        Log::Error("Preferences could not be saved at quit; the changes since the last save are lost");
    Log::Info("Runtime stopped after {} frames", Time::frameCount());
    Log::Shutdown();
    initialized_ = false;
}

void Runtime::Step(double unscaledSeconds) {
    FrameLoop::RunFrame(unscaledSeconds);
}

void Runtime::AddShutdownHook(void (*hook)()) {
    if (std::find(shutdownHooks_.begin(), shutdownHooks_.end(), hook) == shutdownHooks_.end())
        shutdownHooks_.push_back(hook);
}

void Runtime::RequestQuit(int exitCode) {
    if (!quitCode_) quitCode_ = exitCode;
}

void Runtime::ReclaimMemory() {
    os::ReclaimMemory();
}

}  // namespace engine
