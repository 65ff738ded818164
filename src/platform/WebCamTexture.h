#pragma once
#include <memory>
#include <string>

#include "engine/gfx/Texture2D.h"
#include "platform/CameraDevices.h"

namespace platform {

class CameraPicture;

/// The live picture of one camera as a texture. Frames arrive through Update, once a frame on the main
/// thread; a camera that cannot be opened, or fails while it plays, gives one error line and a black picture.
class WebCamTexture {
  public:
    WebCamTexture(int requestedWidth, int requestedHeight);
    ~WebCamTexture();
    WebCamTexture(const WebCamTexture&) = delete;
    WebCamTexture& operator=(const WebCamTexture&) = delete;

    /// The camera that Play opens.
    std::string deviceName;
    int requestedWidth() const { return requestedWidth_; }
    int requestedHeight() const { return requestedHeight_; }

    void Play();
    void Stop();
    bool isPlaying() const { return stream_ != nullptr; }
    /// The last camera stopped because it was refused (not allowed), not because it failed.
    bool refused() const { return refused_; }
    /// Frames shown since the last Play: 0 until the camera's first picture arrives.
    int framesShown() const { return framesShown_; }
    /// Size of the picture: the camera's frames once it plays (16 x 16 before).
    int width() const;
    int height() const;
    /// The clockwise turn, in degrees, that shows the picture upright.
    int videoRotationAngle() const { return angle_; }
    /// The frames that came as pixels (the same object for the whole life of this camera texture).
    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
    /// What shows the picture: those pixels, or the GPU texture of a camera that keeps its frames there
    /// (the same object for the whole life of this camera texture).
    std::shared_ptr<engine::Texture> shown() const;

    /// Shows the newest finished frame, if any.
    void Update();

  private:
    void Black(const std::string& why);

    int requestedWidth_, requestedHeight_;
    int angle_ = 0;
    int framesShown_ = 0;
    bool refused_ = false;
    std::shared_ptr<engine::Texture2D> texture_;
    std::shared_ptr<CameraPicture> picture_;
    std::unique_ptr<CameraStream> stream_;
    CameraFrame frame_;
};

}  // namespace platform
