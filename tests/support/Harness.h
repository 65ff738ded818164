#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Runtime.h"

namespace testing_support {

/// Boots the runtime headless in a fresh temporary data folder, and tears it all down again.
/// One at a time per process; every test that touches the runtime makes one.
class Harness {
  public:
    struct Setup {
        std::string scene;  // loaded at once when not empty
        bool registerContent = true;
        std::uint64_t seed = 1;
    };
    Harness();
    explicit Harness(Setup setup);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Runs `frames` frames of 1/60 s each.
    void Step(int frames = 1);
    /// Runs frames until `seconds` of game time have passed; gives up after `maxFrames` (time scale 0).
    /// Returns false when it gave up.
    bool AdvanceGameSeconds(double seconds, int maxFrames = 100000);
    /// Runs frames until `done` holds (checked after each frame); false after `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 10000);
    /// Loads a scene now, as a fresh start would.
    void LoadScene(const std::string& name);

    /// Whether a log line containing `text` was written since the harness started.
    bool Logged(std::string_view text) const;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path dataDir() const { return root_ / "data"; }
    std::filesystem::path cacheDir() const { return root_ / "cache"; }

  private:
    std::filesystem::path root_;
};

}  // namespace testing_support
