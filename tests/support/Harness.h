#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Runtime.h"
#include "engine/input/Input.h"

namespace testing_support {

/// A scene of one empty root object of the same name, always registered by the harness.
inline constexpr const char* kEngineTestScene = "EngineTest";

/// Boots the runtime headless in a fresh temporary data folder, and tears it all down again.
/// One at a time per process; every test that touches the runtime makes one. Knows no game: a game's test
/// program adds its own options and content through UseGame.
class Harness {
  public:
    struct Setup {
        std::string scene;            // loaded at once when not empty
        bool registerContent = true;  // whether the game (see UseGame) registers its content
        std::uint64_t seed = 1;
    };
    /// What a game adds to every harness of its test program: its runtime options, and what it sets up
    /// once the runtime runs (before the scene loads).
    struct Game {
        void (*configure)(engine::RuntimeOptions& options) = nullptr;
        void (*started)(const Setup& setup) = nullptr;
    };
    static void UseGame(Game game);
    Harness();
    explicit Harness(Setup setup);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Runs `frames` frames of `frameSeconds` each (frameSeconds(), unless told otherwise).
    void Step(int frames = 1);
    void Step(int frames, double frameSeconds);
    /// The length of the frames that Step, AdvanceGameSeconds and StepUntil run when not told otherwise:
    /// 1/60 s, as headless runs do, until a test plays at another frame rate.
    double frameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    /// Runs frames until `seconds` of game time have passed; gives up after `maxFrames` (time scale 0).
    /// Returns false when it gave up.
    bool AdvanceGameSeconds(double seconds, int maxFrames = 100000);
    /// Runs frames until `done` holds (checked after each frame); false after `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 10000);
    /// Loads a scene now, as a fresh start would.
    void LoadScene(const std::string& name);

    // Input, through the same queue the window's events feed (positions: screen pixels from the bottom left).
    /// Queues a finger landing, moving or lifting; the next frame sees it. `finger` tells fingers apart.
    void TouchDown(engine::Vec2 position, int finger = 0);
    void TouchMove(engine::Vec2 position, int finger = 0);
    void TouchUp(engine::Vec2 position, int finger = 0);
    /// A finger lands at `position` in one frame and lifts in the next (each a frame later when touches
    /// wait for a physics step).
    void Tap(engine::Vec2 position);
    /// A finger lands at `from`, moves in `frames` equal steps (one per frame) to `to`, and lifts there.
    void Swipe(engine::Vec2 from, engine::Vec2 to, int frames = 10);
    /// The key goes down in one frame and up in the next (GetKeyUp holds in that second frame).
    void PressKey(engine::KeyCode key);
    /// Taps the centre of the button on the active object `name` through the real input path. Adds a test
    /// failure and returns false when there is no such button, or it is inactive or not interactable.
    bool PressButton(std::string_view name);

    /// Whether a log line containing `text` was written since the harness started.
    bool Logged(std::string_view text) const;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path dataDir() const { return root_ / "data"; }
    std::filesystem::path cacheDir() const { return root_ / "cache"; }
    /// Where the user's settings are read from (not made until a test writes there).
    std::filesystem::path configDir() const { return root_ / "config"; }

  private:
    std::filesystem::path root_;
    double frameSeconds_ = engine::Runtime::kHeadlessFrame;
};

}  // namespace testing_support
