#pragma once
#include <filesystem>
#include <string>

#include "engine/time/FrameLoop.h"

namespace engine {

/// The frame loop's window and drawing system: pumps window events in the input poll, and at render
/// time draws every enabled camera by depth, then the UI batch, then shows the frame. Headless it only
/// collects the UI batch.
class Renderer : public FrameSystem {
  public:
    static Renderer& Get();

    void PollInput() override;
    void Render() override;

    /// The next rendered frame is also written to `file` as PNG (windowed only); false afterwards if it
    /// could not be read or written.
    void CaptureNextFrame(std::filesystem::path file) { captureFile_ = std::move(file); }
    bool lastCaptureOk() const { return lastCaptureOk_; }

    /// Drops cached GPU and picture resources; the runtime calls it at shutdown.
    static void Shutdown();

  private:
    std::filesystem::path captureFile_;
    bool lastCaptureOk_ = true;
};

}  // namespace engine
