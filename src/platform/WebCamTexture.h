#pragma once
#include <memory>
#include <string>

#include "engine/gfx/Texture2D.h"
#include "platform/CameraDevices.h"

namespace platform {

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
    /// Frames shown since the last Play: 0 until the camera's first picture arrives.
    int framesShown() const { return framesShown_; }
    /// Size of the picture: the camera's frames once it plays (16 x 16 before).
    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    /// The clockwise turn, in degrees, that shows the picture upright.
    int videoRotationAngle() const { return angle_; }
    /// The texture that shows the picture (the same object for the whole life of this camera texture).
    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }

    /// Shows the newest finished frame, if any.
    void Update();

  private:
    void Black(const std::string& why);

    int requestedWidth_, requestedHeight_;
    int angle_ = 0;
    int framesShown_ = 0;
    std::shared_ptr<engine::Texture2D> texture_;
    std::unique_ptr<CameraStream> stream_;
    CameraFrame frame_;
};

}  // namespace platform
