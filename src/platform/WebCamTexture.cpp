#include "platform/WebCamTexture.h"

#include <vector>

#include "engine/log/Log.h"

namespace platform {

WebCamTexture::WebCamTexture(int requestedWidth, int requestedHeight)
    : requestedWidth_(requestedWidth),
      requestedHeight_(requestedHeight),
      texture_(engine::Texture2D::Create(16, 16)) {
    texture_->name = "WebCamTexture";
    Black({});
}

WebCamTexture::~WebCamTexture() = default;

void WebCamTexture::Play() {
    if (stream_) return;
    framesShown_ = 0;
    std::string error;
    stream_ = CameraService::Current().Open(deviceName, requestedWidth_, requestedHeight_, error);
    if (!stream_) return Black("Camera '" + deviceName + "' cannot be opened: " + error);
    angle_ = stream_->videoRotationAngle();
    Update();  // a camera that already has a picture shows it at once
}

void WebCamTexture::Stop() {
    stream_.reset();
}

void WebCamTexture::Update() {
    if (!stream_) return;
    if (auto failure = stream_->failure()) {
        stream_.reset();
        return Black("Camera '" + deviceName + "' stopped: " + *failure);
    }
    if (!stream_->TakeFrame(frame_)) return;
    if (frame_.width != texture_->width() || frame_.height != texture_->height())
        texture_->Resize(frame_.width, frame_.height);
    texture_->SetPixels32(frame_.pixels);
    texture_->Apply();
    ++framesShown_;
}

void WebCamTexture::Black(const std::string& why) {
    if (!why.empty()) engine::Log::Error("{}", why);
    std::vector<engine::Color32> black(static_cast<std::size_t>(texture_->width()) * texture_->height(),
                                       engine::Color32{0, 0, 0, 255});
    texture_->SetPixels32(black);
    texture_->Apply();
}

}  // namespace platform
