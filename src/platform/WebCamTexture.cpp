/*
 * Shows a camera through one lasting picture object that switches between pixels held here and a
 * texture the stream keeps on the GPU. Play opens the stream, and Update puts its newest frame
 * into the picture. A failure while playing goes through Stop to Black, which logs the reason and
 * leaves a black picture.
 */
#include "platform/WebCamTexture.h"

#include <vector>

#include "engine/log/Log.h"

namespace platform {

// What the camera's view draws and the capture reads back: the frames that came as pixels, or the GPU
// texture of a stream that keeps its frames there.
class CameraPicture final : public engine::Texture {
  public:
    explicit CameraPicture(std::shared_ptr<engine::Texture2D> pixels) : pixels_(std::move(pixels)) {
        name = pixels_->name;
        UsePixels();
    }
    // With `gpu_` cleared, GlTexture and cpuPixels answer from the pixels again. The size is read
    // anew because Update may have resized them.
    void UsePixels() {
        gpu_ = {};
        width_ = pixels_->width();
        height_ = pixels_->height();
    }
    void UseGpu(const GpuFrame& frame) {
        // Holds only the texture's number; the stream still owns the texture.
        gpu_ = frame;
        width_ = frame.width;
        height_ = frame.height;
    }
    unsigned GlTexture() override { return gpu_.texture ? gpu_.texture : pixels_->GlTexture(); }
    const std::vector<engine::Color32>* cpuPixels() const override {
        return gpu_.texture ? nullptr : pixels_->cpuPixels();
    }

  private:
    std::shared_ptr<engine::Texture2D> pixels_;
    GpuFrame gpu_;
};

WebCamTexture::WebCamTexture(int requestedWidth, int requestedHeight)
    : requestedWidth_(requestedWidth),
      requestedHeight_(requestedHeight),
      texture_(engine::Texture2D::Create(16, 16)) {
    // Named first, since the picture copies the name when it is made.
    texture_->name = "WebCamTexture";
    picture_ = std::make_shared<CameraPicture>(texture_);
    // No reason given, so nothing is logged.
    Black({});
}

WebCamTexture::~WebCamTexture() {
    Stop();
}

int WebCamTexture::width() const {
    return picture_->width();
}

int WebCamTexture::height() const {
    return picture_->height();
}

std::shared_ptr<engine::Texture> WebCamTexture::shown() const {
    return picture_;
}

void WebCamTexture::Play() {
    if (stream_) return;
    framesShown_ = 0;
    refused_ = false;
    std::string error;
    stream_ = CameraService::Current().Open(deviceName, requestedWidth_, requestedHeight_, error);
    if (!stream_) return Black("Camera '" + deviceName + "' cannot be opened: " + error);
    angle_ = stream_->videoRotationAngle();
    // This may already meet a failure and stop, so the stream can be gone when Play returns.
    Update();  // a camera that already has a picture shows it at once
}

void WebCamTexture::Stop() {
    // The view lets go of the stream's own texture before the stream deletes it.
    picture_->UsePixels();
    stream_.reset();
}

void WebCamTexture::Update() {
    if (!stream_) return;
    if (auto failure = stream_->failure()) {
        // Asked after failure(), where the browser's stream works it out, and before Stop destroys
        // the stream.
        refused_ = stream_->refused();
        Stop();
        return Black("Camera '" + deviceName + "' stopped: " + *failure);
    }
    if (stream_->drawsOnGpu()) {
        GpuFrame frame;
        // Without a new frame the last one stays up.
        if (!stream_->DrawFrame(frame) || !frame.texture) return;
        picture_->UseGpu(frame);
        angle_ = stream_->videoRotationAngle();
        ++framesShown_;
        return;
    }
    if (!stream_->TakeFrame(frame_)) return;
    if (frame_.width != texture_->width() || frame_.height != texture_->height())
        texture_->Resize(frame_.width, frame_.height);
    texture_->SetPixels32(frame_.pixels);
    texture_->Apply();
    picture_->UsePixels();
    ++framesShown_;
}

void WebCamTexture::Black(const std::string& why) {
    if (!why.empty()) engine::Log::Error("{}", why);
    // Takes the pixel texture's present size, which is still 16 x 16 if no frame ever came as
    // pixels.
    std::vector<engine::Color32> black(static_cast<std::size_t>(texture_->width()) * texture_->height(),
                                       engine::Color32{0, 0, 0, 255});
    texture_->SetPixels32(black);
    texture_->Apply();
    picture_->UsePixels();
}

}  // namespace platform
