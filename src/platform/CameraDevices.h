#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"

namespace platform {

/// A camera the platform offers.
struct WebCamDevice {
    std::string name;
    bool isFrontFacing = false;
};

/// A finished camera picture: RGBA, row by row from the bottom row.
struct CameraFrame {
    int width = 0, height = 0;
    std::vector<engine::Color32> pixels;
};

/// A frame that a stream keeps on the GPU: the GL texture that holds it (bottom row first) and its size.
struct GpuFrame {
    unsigned texture = 0;
    int width = 0, height = 0;
};

/// One opened camera. It never blocks the caller: frames are handed over when they are complete.
class CameraStream {
  public:
    virtual ~CameraStream() = default;
    /// Moves the newest frame finished since the last call into `frame`; false when there is none.
    virtual bool TakeFrame(CameraFrame& frame) = 0;
    /// Streams whose frames never come to the CPU (a browser's video) put them in a GL texture of their own
    /// instead of handing them over through TakeFrame.
    virtual bool drawsOnGpu() const { return false; }
    /// For those: puts the newest frame into the stream's texture and says where it is; false when no frame
    /// came since the last call.
    virtual bool DrawFrame(GpuFrame&) { return false; }
    /// Why the stream stopped delivering (the device went away or failed); nullopt while it works.
    virtual std::optional<std::string> failure() const = 0;
    /// The failure is a refusal: the player (or the browser for them) did not allow the camera.
    virtual bool refused() const { return false; }
    /// The clockwise turn, in degrees, that shows the frames upright.
    virtual int videoRotationAngle() const { return 0; }
};

/// The cameras of the machine.
class CameraService {
  public:
    virtual ~CameraService() = default;
    virtual std::vector<WebCamDevice> devices() = 0;
    /// Opens the camera `deviceName` asking for about requestedWidth x requestedHeight; null with `error` set
    /// when it cannot be opened.
    virtual std::unique_ptr<CameraStream> Open(const std::string& deviceName, int requestedWidth,
                                               int requestedHeight, std::string& error) = 0;

    /// The service in use: no camera at all unless one was installed.
    static CameraService& Current();
    /// Replaces the service; null puts the camera-less one back.
    static void Use(std::shared_ptr<CameraService> service);
};

/// The machine's own cameras: V4L2 devices on Linux, the browser's elsewhere.
std::shared_ptr<CameraService> MachineCameras();

/// No camera: what a machine without one, and every headless run, offers.
class NoCameras final : public CameraService {
  public:
    std::vector<WebCamDevice> devices() override { return {}; }
    std::unique_ptr<CameraStream> Open(const std::string& deviceName, int, int, std::string& error) override;
};

/// Cameras that play pictures: each source (a picture file, or a folder of frames played in name order at
/// 30 frames a second) is one device. The first is the back camera, the second the front camera, any
/// further ones more back cameras. Frames come at the picture's own size, turned counter-clockwise by
/// `rotation` degrees and reported with that rotation angle, as a phone's sensor does, so that showing them
/// upright takes the same steps as on a phone.
class VirtualCameras final : public CameraService {
  public:
    VirtualCameras(std::vector<std::filesystem::path> sources, int rotation);
    std::vector<WebCamDevice> devices() override;
    std::unique_ptr<CameraStream> Open(const std::string& deviceName, int requestedWidth, int requestedHeight,
                                       std::string& error) override;

    /// "Virtual back camera (face.jpg)" for source 0, and so on.
    static std::string DeviceName(std::size_t index, const std::filesystem::path& source);

  private:
    std::vector<std::filesystem::path> sources_;
    int rotation_;
};

/// The cameras of a Linux machine through V4L2: every /dev/video* that captures video; a built-in camera
/// counts as front-facing. Each opened camera is read on a thread of its own that only hands over finished
/// frames.
class V4l2Cameras final : public CameraService {
  public:
    std::vector<WebCamDevice> devices() override;
    std::unique_ptr<CameraStream> Open(const std::string& deviceName, int requestedWidth, int requestedHeight,
                                       std::string& error) override;

  private:
    struct Found {
        WebCamDevice device;
        std::string path;
    };
    std::vector<Found> Scan() const;
};

/// `frame` (bottom row first) turned counter-clockwise by 0, 90, 180 or 270 degrees.
CameraFrame TurnCounterClockwise(const CameraFrame& frame, int degrees);

}  // namespace platform
