/*
 * Renders this object's camera into an off-screen target, reads the result back as a texture,
 * writes it to one fixed file and offers that file for sharing. SaveScreenshot leads through
 * TakeScreenshotAndSave to Screenshot, and the outcome is left in shareMessage_. The camera's
 * settings are only borrowed: they are put back before Screenshot returns the picture.
 */
#include "avatar/ScreenShotCapture.h"

#include <algorithm>
#include <filesystem>

#include "avatar/PhotoCapture.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Paths.h"
#include "platform/ShareSheet.h"

namespace game {

void ScreenShotCapture::OnEnable() {
    // The character starts again and puts on the neutral face just taken (it then rests, as a pose).
    if (characterMovement) characterMovement->SetEnabled(true);
}

std::string ScreenShotCapture::SharedPicturePath() {
    return (engine::Paths::temporaryCachePath() / "shared img.png").string();
}

std::shared_ptr<engine::Texture2D> ScreenShotCapture::Screenshot() {
    camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) return nullptr;
    const int cw = std::max(1, camera->pixelWidth()), ch = std::max(1, camera->pixelHeight());
    // Integer division finds the largest whole factor for each side: 1920 x 1080 allows 2 and 3,
    // so an UpScale of 4 comes down to 2 and the picture is 3840 x 2160. The inner max keeps
    // clamp's upper bound from falling below its lower one.
    const int scale = std::clamp(std::min(kLargestSide / cw, kLargestSide / ch), 1, std::max(1, UpScale));
    const int w = cw * scale, h = ch * scale;

    auto target = engine::RenderTexture::Create(w, h, 32);
    camera->targetTexture = target;
    auto picture = engine::Texture2D::Create(w, h);
    const auto clearFlags = camera->clearFlags;
    const auto background = camera->backgroundColor;
    if (AlphaBackground) {
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 0};
    }
    camera->Render();
    const auto previous = engine::RenderTexture::active;
    // ReadPixels is given no source, so the target has to be the active one while it runs.
    engine::RenderTexture::active = target;
    const bool read = picture->ReadPixels({0, 0, w, h}, 0, 0);
    picture->Apply();
    camera->targetTexture = nullptr;
    engine::RenderTexture::active = previous;
    target.reset();
    camera->clearFlags = clearFlags;
    camera->backgroundColor = background;
    // A failed read is reported only here, after the camera and the active target have been
    // restored.
    return read ? picture : nullptr;
}

void ScreenShotCapture::TakeScreenshotAndSave() {
    const std::string path = SharedPicturePath();
    std::error_code ec;
    // An error is not handled here; a missing folder shows up as a failed write below.
    std::filesystem::create_directories(engine::Paths::temporaryCachePath(), ec);
    const auto picture = Screenshot();
    if (!picture || !PhotoCapture::SaveImgToPath(*picture, path)) {
        engine::Log::Error("Share: the picture could not be written to {}", path);
        shareMessage_ = "The picture could not be made; try again.";
        return;
    }
    shareMessage_ = platform::ShareSheet::Current().Share({{path}});
}

void ScreenShotCapture::SaveScreenshot() {
    TakeScreenshotAndSave();
}

}  // namespace game
