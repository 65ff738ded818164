#pragma once
#include <cstdint>

namespace engine {

/// Game and real time of the frame being run. Game time follows the time scale; at scale 0 it stands still.
class Time {
  public:
    /// Length of one physics step in game seconds.
    static constexpr float kFixedStep = 0.02f;
    /// Longest game time one frame may advance (a long hitch is not replayed in full).
    static constexpr float kMaxDelta = 1.0f / 3.0f;

    /// Game seconds of this frame (scaled, capped); inside a physics step, the step's length.
    static float deltaTime() { return inFixedStep_ ? kFixedStep : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return kFixedStep; }
    static float timeScale() { return timeScale_; }
    /// Negative scales are taken as 0.
    static void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
    /// Stops game time whatever the scale, which stays as the game set it: the app is covered by a screen
    /// that is not the game's (an ad), as a phone stops an app it has sent to the background.
    static void SetHeld(bool held) { held_ = held; }
    static bool held() { return held_; }
    /// Game seconds since start.
    static double time() { return time_; }
    /// Game time of the physics steps run so far.
    static double fixedTime() { return fixedTime_; }
    /// Real seconds since start (headless: the sum of the fixed frame times).
    static double realtimeSinceStartup() { return realtime_; }
    static double unscaledTime() { return realtime_; }
    static std::uint64_t frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

  private:
    friend class FrameLoop;
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float timeScale_ = 1.0f;
    static inline double time_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline double realtime_ = 0.0;
    static inline std::uint64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
    static inline bool held_ = false;
};

}  // namespace engine
