#pragma once
#include <filesystem>
#include <string>

#include "engine/gfx/DrawList.h"
#include "engine/time/FrameLoop.h"

namespace engine {

class Camera;

/// The frame loop's window and drawing system: pumps window events in the input poll, and at render time
/// draws every enabled camera (those with a render texture first, each group by depth), then the UI batch,
/// then shows the frame. Without a GL context (headless) it only collects the UI batch.
class Renderer : public FrameSystem {
  public:
    static Renderer& Get();

    void PollInput() override;
    void Render() override;

    /// What `camera` would draw now: the enabled renderers inside its view, sorted for drawing.
    static void BuildDrawList(const Camera& camera, DrawList& out);
    /// Draws one camera into its target now (headless: clears its render texture only).
    void RenderCamera(Camera& camera);

    /// The next rendered frame is also written to `file` as PNG (needs a GL context).
    void CaptureNextFrame(std::filesystem::path file) {
        captureFile_ = std::move(file);
        lastCaptureOk_ = false;
    }
    /// True once the last requested capture has been written.
    bool lastCaptureOk() const { return lastCaptureOk_; }
    /// Why the last capture that was attempted could not be written; empty when it was.
    const std::string& lastCaptureProblem() const { return lastCaptureProblem_; }

    /// Drops cached pictures and the active render target; the runtime calls it at shutdown.
    static void Shutdown();

  private:
    void DrawItems(const Camera& camera, const DrawList& list);
    void DrawUi(int targetWidth, int targetHeight);
    void Capture();

    DrawList list_;
    std::filesystem::path captureFile_;
    bool lastCaptureOk_ = true;
    std::string lastCaptureProblem_;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiGeneration_ = 0;
    // Triangles a software renderer gets before it is told to start rasterising: about an eighth of level 1
    // (measured at 540x960 on two rasteriser threads; parts of 3,000 or 12,000 saved less).
    static constexpr int kTrianglesPerHandOver = 6000;
    unsigned rendererGeneration_ = 0;
    bool drawsOnCpu_ = false;
    int trianglesSinceFlush_ = 0;
};

}  // namespace engine
