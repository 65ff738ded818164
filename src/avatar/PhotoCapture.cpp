#include "avatar/PhotoCapture.h"

#include <cmath>
#include <span>
#include <string_view>

#include "audio/SoundManager.h"
#include "avatar/DragingImage.h"
#include "avatar/PhotoPixels.h"
#include "core/FaceFiles.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Sprite.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UISystem.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"
#include "platform/CameraDevices.h"
#include "platform/FaceFinder.h"

namespace game {

using engine::Log;

namespace {
void SetInteractable(const std::vector<engine::Ref<engine::Button>>& buttons, bool on) {
    for (const auto& button : buttons)
        if (button) button->SetInteractable(on);
}

// The first front-facing camera of the list; none has no name.
std::string FirstFrontCamera() {
    for (const auto& device : platform::CameraService::Current().devices())
        if (device.isFrontFacing) return device.name;
    return {};
}
}  // namespace

void PhotoCapture::Awake() {
    instance = this;
}

void PhotoCapture::Start() {
#if defined(__APPLE__)
    CamMulti = -1;
#endif
    const auto devices = platform::CameraService::Current().devices();
    if (devices.empty()) return;
    webCamTexture =
        std::make_shared<platform::WebCamTexture>(engine::Screen::width(), engine::Screen::height());
    if (mRawImg) mRawImg->SetTexture(webCamTexture->shown());
    // The camera the swap logic settles on when the last one was open first (the first of a back-and-front
    // pair), opened straight away: a player sees a picture as soon as that camera has one.
    isFrontCamera = FirstFrontCamera() == devices.back().name;
    clicksound = false;
    SwitchCameraButtonHandler();
}

void PhotoCapture::Update() {
    if (!webCamTexture) return;
    webCamTexture->Update();
    // A camera whose frames change shape while it plays (a browser's, when the phone is turned) is laid out
    // again for them.
    if (!switching_ && laidOutWidth_ > 0 && webCamTexture->framesShown() > 0 &&
        (webCamTexture->width() != laidOutWidth_ || webCamTexture->height() != laidOutHeight_ ||
         webCamTexture->videoRotationAngle() != laidOutAngle_))
        LayOutCameraView();
}

void PhotoCapture::OnDestroy() {
    if (webCamTexture && webCamTexture->isPlaying()) webCamTexture->Stop();
}

PhotoCapture::CameraState PhotoCapture::cameraState() const {
    if (!webCamTexture) return CameraState::None;
    if (!webCamTexture->isPlaying())
        return webCamTexture->refused() ? CameraState::Refused : CameraState::Failed;
    return webCamTexture->framesShown() > 0 && !switching_ ? CameraState::Showing : CameraState::Starting;
}

void PhotoCapture::SwitchCamera(const std::string& cameraName) {
    SetInteractable(uiButtons, false);
    if (mRawImg) mRawImg->SetColor({0, 0, 0, 1});
    webCamTexture->Stop();
    webCamTexture->deviceName = cameraName;
    webCamTexture->Play();
    StartCoroutine(Resizecomponents());
}

bool PhotoCapture::FrontCameraOpen() const {
    return webCamTexture && FirstFrontCamera() == webCamTexture->deviceName;
}

engine::Routine PhotoCapture::Resizecomponents() {
    switching_ = true;
    // The frame's size is only known with the first frame; a camera that failed shows black.
    while (webCamTexture->isPlaying() && webCamTexture->framesShown() == 0) co_await engine::NextFrame{};
    LayOutCameraView();
    if (mRawImg) mRawImg->SetEnabled(!GalleryPhoto);
    switching_ = false;
    while (mRawImg && mRawImg->color() != engine::Color::white()) {
        co_await engine::WaitForEndOfFrame{};
        const auto tint = mRawImg->color();
        mRawImg->SetColor({tint.r + 0.1f, tint.g + 0.1f, tint.b + 0.1f, 1});
    }
    SetInteractable(uiButtons, true);
}

void PhotoCapture::LayOutCameraView() {
    const int height = webCamTexture->height();
    ScaleFactor = height == 0 ? 0.0f : static_cast<float>(1440 / height);
    ScaleFactor = std::max(ScaleFactor, 1.0f);
    const int turn = webCamTexture->videoRotationAngle();
    const auto angle = static_cast<float>(turn);
    laidOutWidth_ = webCamTexture->width();
    laidOutHeight_ = height;
    laidOutAngle_ = turn;
    if (!mRawImg) return;
    auto& view = mRawImg->transform();
    if (FrontCameraOpen()) {
        isFrontCamera = true;
        view.SetLocalEulerAngles({0, CamMulti * 90.0f + 90.0f, -angle});
    } else {
        view.SetLocalEulerAngles({0, 90.0f * (1 - CamMulti), 360.0f - angle});
    }
    if (auto* rect = mRawImg->rectTransform()) {
        rect->SetSizeDelta({ScaleFactor * webCamTexture->width(), ScaleFactor * webCamTexture->height()});
        rect->SetAnchoredPosition({0, 0});
    }
}

void PhotoCapture::SwitchCameraButtonHandler() {
    if (clicksound) {
        if (SoundManager::instance) SoundManager::instance->PlayHitSound();
    } else {
        clicksound = true;
    }
    const auto devices = platform::CameraService::Current().devices();
    if (devices.empty() || !webCamTexture) return;  // the camera went away since the screen opened
    std::size_t entry = 0;
    if (devices.size() >= 2) {
        isFrontCamera = !isFrontCamera;
        entry = isFrontCamera ? 1 : 0;
    }
    SwitchCamera(devices[entry].name);
}

void PhotoCapture::GetPhoto(std::shared_ptr<engine::Texture2D> texture1, std::string name) {
    if (!texture1 || !mRawImg2) return;
    pictureName = std::move(name);
    // The zoom is counted in canvas units, as the mask is, so a picture is framed the same in any window: the
    // view's own size, the screen's only where the view has none. A picture larger than the view both ways
    // would give a zoom of 0: no picture and a mask of no size.
    engine::Vec2 view{static_cast<float>(engine::Screen::width()),
                      static_cast<float>(engine::Screen::height())};
    auto* galleryView = mRawImg2->transform().parent();
    if (auto* viewRect = galleryView ? engine::RectTransform::Of(galleryView->gameObject()) : nullptr) {
        galleryView->gameObject().SetActive(true);
        engine::UISystem::Get().UpdateLayout();
        if (viewRect->rect().width > 0 && viewRect->rect().height > 0)
            view = {viewRect->rect().width, viewRect->rect().height};
    }
    ZoomLimit = ScaleFactorForImage =
        static_cast<float>(std::max(1, static_cast<int>(view.y) / texture1->height()));
    ScaleFactorForImage =
        std::max(ScaleFactorForImage, static_cast<float>(static_cast<int>(view.x) / texture1->width()));
    if (auto* rect = mRawImg2->rectTransform()) {
        rect->SetSizeDelta(
            {texture1->width() * ScaleFactorForImage, texture1->height() * ScaleFactorForImage});
        rect->SetAnchoredPosition({0, 0});
    }
    mRawImg2->SetTexture(texture1);
    ImageTexture = std::move(texture1);
    // Only the picture shows where it does not reach: the live picture behind it would not be cut.
    if (mRawImg) mRawImg->SetEnabled(false);
    if (dragingImage) {
        dragingImage->LocalScaleVector = {1, 1, 1};
        dragingImage->value = {0, 0};
    }
    Log::Debug(" scalefactor  {} ZoomLimit {}", ScaleFactorForImage, ZoomLimit);
    GalleryPhoto = true;
}

void PhotoCapture::UpdateImageZoomFector(engine::Vec2 scaleXY) {
    // Canvas units per picture pixel, which the capture later divides by. With ZoomLimit 4, a zoom
    // of 1.5 gives 6, and a 600 by 400 picture becomes 3600 by 2400.
    ScaleFactorForImage = scaleXY.x * ZoomLimit;
    if (!mRawImg2 || !ImageTexture) return;
    if (auto* rect = mRawImg2->rectTransform())
        rect->SetSizeDelta(
            {scaleXY.x * ZoomLimit * ImageTexture->width(), scaleXY.y * ZoomLimit * ImageTexture->height()});
}

bool PhotoCapture::AutoFrame(std::string& why) {
    if (!GalleryPhoto || !ImageTexture || !dragingImage || !m_selection || !m_selection->sprite()) {
        why = "Pick a picture first.";
        return false;
    }
    const auto face = platform::FaceFinder::LargestFace(*ImageTexture, why);
    if (!face) {
        // A reason given by the face finder itself is kept; this text only fills an empty one.
        if (why.empty()) why = "No face was found in this picture; drag and zoom it by hand.";
        return false;
    }
    // The face's width should span the mask's face area (canvas units, as the mask is shown).
    const auto& maskTexture = *m_selection->sprite()->texture();
    // Cutting the mask out of itself leaves its face area as the opaque part, whose bounds are
    // then measured. A face area 300 wide and a face of 120 pixels want a scale of 2.5.
    const auto area = photo_pixels::OpaqueArea(*photo_pixels::CutOut(maskTexture, maskTexture, 0, 0));
    const float wanted = static_cast<float>(area ? area->width : maskTexture.width()) / face->width;
    auto& framing = *dragingImage;
    // Zoom step by step while a step brings the picture's scale nearer the wanted one.
    for (int guard = 0; guard < 64; ++guard) {
        const float now = framing.LocalScaleVector.x * ZoomLimit;
        const bool spread = wanted > now;
        // Predicts what ZoomStep would give, with the same step and limits. With ZoomLimit 2 and
        // 2.5 wanted, the scale goes 2, 2.14, 2.28, 2.42, 2.56 and stops, as going back to 2.42
        // would be further off. At a limit `next` equals `now`, which also ends the loop.
        const float next =
            std::clamp(framing.LocalScaleVector.x + (spread ? DragingImage::kStep : -DragingImage::kStep),
                       DragingImage::kMinScale, DragingImage::kMaxScale) *
            ZoomLimit;
        if (std::abs(next - wanted) >= std::abs(now - wanted)) break;
        framing.ZoomStep(spread);
    }
    // Then one drag that puts the face's centre under the mask's centre (the middle of the view).
    const float scale = ScaleFactorForImage;
    const engine::Vec2 centre{face->x + face->width / 2, face->y + face->height / 2};
    // At offset zero the picture's centre is in the middle of the view. In a 600 by 400 picture, a
    // face centred at (360, 250) at scale 2.5 needs the offset (-150, -125).
    const engine::Vec2 target =
        (engine::Vec2{ImageTexture->width() / 2.0f, ImageTexture->height() / 2.0f} - centre) * scale;
    // DragBy takes a step, not a position, so the offset already reached is taken off.
    framing.DragBy(target - framing.value);
    return true;
}

engine::Routine PhotoCapture::TakePhotoByImage() {
    captureProblem.clear();
    co_await engine::WaitForSeconds{1.5f};
    if (!mRawImg2 || !mRawImg2->texture()) {
        Refuse("There is no picture to take the face from.");
        co_return;
    }
    auto picture = ReadBack(*mRawImg2->texture());
    if (!picture) {
        Refuse("The picture could not be read.");
        co_return;
    }
    // The drag and the zoom of this moment: the mask's place on the picture, in picture pixels.
    const engine::Vec2 offset = dragingImage ? dragingImage->value : engine::Vec2{0, 0};
    // Turns canvas units into picture pixels: an offset of -150 at scale 2.5 becomes -60. The
    // casts below drop the fraction.
    const float f = 1 / ScaleFactorForImage;
    if (CutTrimAndSave(*picture, ScaleFactorForImage, static_cast<int>(offset.x * f),
                       static_cast<int>(offset.y * f)) &&
        OnPhotoTaken)
        OnPhotoTaken();
}

std::shared_ptr<engine::Texture2D> PhotoCapture::ReadBack(engine::Texture& shown) {
    // Through a render target, as a device's camera or gallery texture can only be read.
    const int w = shown.width(), h = shown.height();
    auto target = engine::RenderTexture::Create(w, h, 32);
    engine::Graphics::Blit(shown, *target);
    // ReadPixels reads from the active render target, so ours is made active for the read and the
    // earlier one is put back whether or not the read worked.
    const auto previous = engine::RenderTexture::active;
    engine::RenderTexture::active = target;
    auto photo = engine::Texture2D::Create(w, h);
    const bool read = photo->ReadPixels({0, 0, w, h}, 0, 0);
    engine::RenderTexture::active = previous;
    photo->Apply();
    return read ? photo : nullptr;
}

engine::Routine PhotoCapture::TakePhoto() {
    Log::Debug("TakePhoto");
    captureProblem.clear();
    co_await engine::WaitForSeconds{0.1f};
    if (!webCamTexture || !mRawImg || !mRawImg->texture()) {
        Refuse("There is no camera to take the picture with.");
        co_return;
    }

    auto photo = ReadBack(*mRawImg->texture());
    Log::Debug("TakePhoto Apply");
    if (!photo) {
        Refuse("The camera picture could not be read.");
        co_return;
    }
    Log::Debug("TakePhoto webCamTexture");

    const int angle = webCamTexture->videoRotationAngle();
    if (angle != 0) {
        co_await engine::WaitForSeconds{0.3f};
        auto upright = photo_pixels::Rotate(*photo, angle);
        co_await engine::WaitForSeconds{0.3f};
        photo = std::move(upright);
    }

    // Players expect to see themselves as in a mirror on the front camera.
#if defined(__APPLE__)
    const bool mirror = !FrontCameraOpen();
#else
    const bool mirror = FrontCameraOpen();
#endif
    auto flipped = photo_pixels::Mirror(*photo, mirror);
    Log::Debug("TakePhoto flipped apply");
    Log::Debug("TakePhoto sourceTexture apply");
    if (CutTrimAndSave(*flipped, ScaleFactor) && OnPhotoTaken) OnPhotoTaken();
}

bool PhotoCapture::CutTrimAndSave(const engine::Texture2D& frame, float scale, int shiftX, int shiftY) {
    const auto sprite = m_selection ? m_selection->sprite() : nullptr;
    if (!sprite || !sprite->texture()) return Refuse("There is no face mask to cut the picture with.");
    // The mask brought from canvas units to camera pixels; the sprite's own texture stays as it is.
    const auto& maskTexture = *sprite->texture();
    auto mask =
        photo_pixels::Resized(maskTexture, static_cast<int>(static_cast<float>(maskTexture.width()) / scale),
                              static_cast<int>(static_cast<float>(maskTexture.height()) / scale));
    Log::Debug("TakePhoto MaskTexture apply");
    // A mask that loses its face area only once brought to this picture's size, or that the picture cannot
    // half fill, says that the picture is too small (a 2 x 2 file, a frame 2 pixels high).
    const bool faceArea = photo_pixels::HasFacePixels(*mask);
    if (!faceArea && !photo_pixels::HasFacePixels(maskTexture))
        return Refuse("The face mask has no face area; pick the other mask and try again.");
    if (!faceArea || frame.width() < mask->width() / 2 || frame.height() < mask->height() / 2) {
        const std::string size = fmt::format("{} x {} pixels", frame.width(), frame.height());
        return Refuse(GalleryPhoto
                          ? fmt::format("The picture \"{}\" is too small for a face ({}); pick a larger "
                                        "one.",
                                        engine::ShownText(pictureName, 80), size)
                          : fmt::format("The camera picture is too small for a face ({}).", size));
    }

    const int x0 = (frame.width() - mask->width()) / 2 - shiftX;
    const int y0 = (frame.height() - mask->height()) / 2 - shiftY;
    auto cut = photo_pixels::CutOut(frame, *mask, x0, y0);
    Log::Debug("TakePhoto output apply");
    const auto area = photo_pixels::OpaqueArea(*cut);
    if (!area) return Refuse("No picture lies under the face mask; try again.");
    auto face = photo_pixels::Crop(*cut, *area);

    const std::string path = FaceFilePath(instance->currentPhotoName);
    Log::Debug("TakePhoto SaveImgToPath ");
    if (!SaveImgToPath(*face, path)) return Refuse("The picture could not be saved; the last one is kept.");
    return true;
}

// Logs and keeps the reason; it returns false so that CutTrimAndSave can refuse in a single return
// statement.
bool PhotoCapture::Refuse(std::string why) {
    Log::Error("Capture: {}", why);
    captureProblem = std::move(why);
    return false;
}

bool PhotoCapture::SaveImgToPath(const engine::Texture2D& texture, const std::string& path) {
    const auto png = texture.EncodeToPNG();
    // A failed encoding stops here, before the file already at `path` is touched.
    if (png.empty()) return false;
    // The size is passed explicitly because PNG data contains zero bytes. The view only borrows
    // `png`, which lives until the call returns.
    return engine::WriteFileAtomic(path,
                                   std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

engine::Texture2D& PhotoCapture::Resize(engine::Texture2D& source, int width, int height) {
    // This changes `source` itself, so it does not suit a shared texture such as the mask
    // sprite's; CutTrimAndSave makes a scaled copy with Resized instead.
    return photo_pixels::Resize(source, width, height);
}

engine::Color PhotoCapture::ColorLerpUnclamped(engine::Color color1, engine::Color color2, float value) {
    return photo_pixels::ColorLerpUnclamped(color1, color2, value);
}

}  // namespace game
