/*
 * Runs the screen where the player photographs a face in several expressions, from the live camera
 * or from a picked or dropped picture. Start wires the buttons and photoCapture's callback. A
 * capture goes from StartCapture through TakePhotoC, which waits for photoCapture, to the preview,
 * where NextImage accepts the face and ResetImage goes back to retake it. CurrentReaction_ ties
 * these steps together: OnCapture moves it on as soon as a photo is taken, so during the preview
 * it is one ahead of the face shown. After the last face the screenshot stage and its panel
 * replace the camera view.
 */
#include "avatar/AvatarCaptureScreen.h"

#include <algorithm>
#include <filesystem>
#include <span>

#include "audio/SoundManager.h"
#include "avatar/ScreenShotCapture.h"
#include "core/FaceFiles.h"
#include "core/GameManager.h"
#include "engine/gfx/AppEvents.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/FileIO.h"
#include "engine/prefs/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/GalleryPicker.h"
#include "platform/Permissions.h"
#include "ui/UIManager.h"

namespace game {

using engine::Log;

namespace {
void ClickSound() {
    if (SoundManager::instance) SoundManager::instance->PlayHitSound();
}

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// "Open_Mouth" reads "Open Mouth" on the label.
std::string Label(AvatarCaptureScreen::Reactions reaction) {
    std::string text = AvatarCaptureScreen::NameOf(reaction);
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

// Takes the raw name, underscore included; the spaced text from Label is for display only.
std::string FacePath(AvatarCaptureScreen::Reactions reaction) {
    return FaceFilePath(AvatarCaptureScreen::NameOf(reaction));
}

// The picture of a face file as a sprite with its pivot at the lower left, one pixel per unit.
std::shared_ptr<engine::Sprite> FaceSprite(AvatarCaptureScreen::Reactions reaction) {
    // A missing file gives a null sprite without a log line; only a file that is there but does
    // not decode is logged as an error.
    const auto bytes = engine::ReadFile(FacePath(reaction));
    if (!bytes) return nullptr;
    auto texture = engine::Texture2D::Create(2, 2);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    if (!texture->LoadImage(std::span(data, bytes->size()))) {
        Log::Error("The face picture '{}' cannot be read", FacePath(reaction));
        return nullptr;
    }
    // Measured after LoadImage, so the sprite covers the loaded picture and not the 2 by 2 texture
    // it was created with.
    const engine::Rect whole{0, 0, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height())};
    return engine::Sprite::Create(texture, whole, {0, 0}, 1.0f);
}

// Makes `call` the button's only listener: whatever was bound before is dropped, so one click
// gives one call. A button the scene leaves empty is skipped.
template <class F>
void Bind(const engine::Ref<engine::Button>& button, F call) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(call));
}
}  // namespace

// NameOf casts a Reactions value straight to Face, so the two enums must number their faces alike.
// The build stops if Open_Mouth or Angry gets a different number in one of them.
static_assert(static_cast<int>(AvatarCaptureScreen::Reactions::Open_Mouth) ==
                  static_cast<int>(Face::Open_Mouth) &&
              static_cast<int>(AvatarCaptureScreen::Reactions::Angry) == static_cast<int>(Face::Angry));

// Finish marks the end of the sequence and has no picture, so it is answered before the cast to
// Face.
std::string AvatarCaptureScreen::NameOf(Reactions reaction) {
    if (reaction == Reactions::Finish) return "Finish";
    return FaceName(static_cast<Face>(reaction));
}

const char* AvatarCaptureScreen::NameOf(Gender gender) {
    return gender == Gender::FEMALE ? "FEMALE" : "MALE";
}

// The permission check comes first: without it the screen closes itself through SkipGallery, with
// no button bound and no drop listener added.
void AvatarCaptureScreen::Start() {
    Log::Debug("AvatarCaptureScreen...");
    CurrentReaction_ = Reactions::Neutral;
    if (!platform::Permissions::Current().HasUserAuthorizedPermission("android.permission.CAMERA")) {
        Log::Error("Camera Permission not present. Go to settings.");
        SkipGallery();
        return;
    }
    // The callbacks below hold this reference and test it before each use, since a click, a photo
    // or a dropped file can arrive after the screen has been destroyed.
    const engine::Ref<AvatarCaptureScreen> self(this);
    if (photoCapture) {
        photoCapture->currentPhotoName = NameOf(Reactions::Neutral);
        photoCapture->OnPhotoTaken = [self] {
            if (self) self->OnCapture();
        };
    }
    // Turns a member function without arguments into a click handler that does nothing once the
    // screen is gone.
    auto call = [self](void (AvatarCaptureScreen::*operation)()) {
        return [self, operation] {
            if (self) (self.Get()->*operation)();
        };
    };
    Bind(BtnFemale, [self] {
        if (self) self->OnGenderChange(Gender::FEMALE);
    });
    Bind(BtnMale, [self] {
        if (self) self->OnGenderChange(Gender::MALE);
    });
    // Takes the same path as a press on the male button, so the overlay, mask and button pictures
    // agree from the start.
    OnGenderChange(Gender::MALE);
    Bind(BtnCapture, call(&AvatarCaptureScreen::StartCapture));
    const engine::Ref<PhotoCapture> capture = photoCapture;
    Bind(BtnSwapCamera, [capture] {
        if (capture) capture->SwitchCameraButtonHandler();
    });
    Bind(btnSaveToGalery, call(&AvatarCaptureScreen::Share));
    Bind(BtnBack, call(&AvatarCaptureScreen::OnBackPressed));
    Bind(BtnGallery, [self] {
        if (self) self->PickImage(1024);
    });
    // A picture file dropped onto the window is framed as a gallery pick would be.
    dropListener_ = engine::AppEvents::AddListener([self](const engine::AppEvent& event) {
        if (event.kind == engine::AppEvent::Kind::FileDropped && self) self->OpenPicture(event.file);
    });
    Bind(btnSkipSaveToGalery, call(&AvatarCaptureScreen::SkipGallery));
    Bind(BtnDefaultFace, call(&AvatarCaptureScreen::PlayWithDefaultFace));
    ShowCameraState();
}

// Escape acts on release and depends on what is showing. The final panel is tested first and
// closes through SkipGallery; a visible loader swallows the key; otherwise it works like the back
// button.
void AvatarCaptureScreen::Update() {
    ShowCameraState();
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
    if (ScreenShotUIPanel && ScreenShotUIPanel->activeInHierarchy()) return SkipGallery();
    if (loader && loader->activeInHierarchy()) return;  // a capture is being saved
    OnBackPressed();
}

void AvatarCaptureScreen::OnDestroy() {
    // A negative id means no listener is registered, as when Start left early, so there is nothing
    // to remove.
    if (dropListener_ >= 0) engine::AppEvents::RemoveListener(dropListener_);
    dropListener_ = -1;
}

void AvatarCaptureScreen::PickImage(int) {
    const engine::Ref<AvatarCaptureScreen> self(this);
    // The lambda captures nothing and gets the screen as a parameter on purpose. A coroutine
    // copies its parameters into its own frame, while captures would stay in the temporary lambda,
    // which is gone by the time the coroutine resumes.
    StartCoroutine([](engine::Ref<AvatarCaptureScreen> screen) -> engine::Routine {
        co_await engine::WaitForEndOfFrame{};
        if (!screen) co_return;
        platform::GalleryPicker::Current().PickImage(
            "Select a PNG image", "image/*", [screen](std::string path) {
                // The picker answers through a callback, possibly much later, so the screen is
                // tested again here.
                if (!screen) return;
                if (!path.empty()) return screen->OpenPicture(path);
                // No path: the player cancelled, or there was no dialog to pick with, which the player is
                // told.
                if (auto problem = platform::GalleryPicker::Current().pickProblem(); !problem.empty())
                    screen->Say(problem);
            });
    }(self));
}

void AvatarCaptureScreen::OpenPicture(const std::string& path) {
    // While a face is being cut, checked or shown on the last panel, the framing stays as it is.
    if ((loader && loader->activeInHierarchy()) || (PreviewOverlay && PreviewOverlay->activeInHierarchy()) ||
        (ScreenShotUIPanel && ScreenShotUIPanel->activeInHierarchy()) || !photoCapture)
        return;
    // Both the gallery pick and a file dropped on the window end up here, so a bad picture is
    // logged and shown to the player the same way for both.
    std::string problem;
    auto picture = platform::GalleryPicker::Current().LoadImageAtPath(path, 1024, problem);
    if (!picture) {
        Log::Error("Couldn't load texture from {}: {}", path, problem);
        Say(problem);
        return;
    }
    // Clears the message of an earlier failed pick before the new picture is framed.
    Say({});
    photoCapture->GetPhoto(std::move(picture), std::filesystem::path(path).filename().string());
}

void AvatarCaptureScreen::AutoFrame() {
    if (!photoCapture) return;
    ClickSound();
    std::string why;
    // On success the empty string hides any old message; otherwise the reason AutoFrame filled in
    // is shown.
    Say(photoCapture->AutoFrame(why) ? std::string() : why);
}

// Besides swapping the graphics, choosing a gender leaves gallery mode: the gallery view is hidden
// and the camera's picture comes back. A player who had picked a picture has to pick it again.
void AvatarCaptureScreen::OnGenderChange(Gender targetGender) {
    Log::Debug("targetGender {}", NameOf(targetGender));
    if (photoCapture) {
        if (photoCapture->mRawImg2) {
            if (auto* galleryView = photoCapture->mRawImg2->transform().parent())
                galleryView->gameObject().SetActive(false);
        }
        // TakePhotoC reads this flag to choose its source and ShowCameraState to choose its hints,
        // so the next capture uses the camera again.
        photoCapture->GalleryPhoto = false;
        // The camera's picture again, once it has been laid out (black until its first frame).
        if (photoCapture->mRawImg && photoCapture->webCamTexture) photoCapture->mRawImg->SetEnabled(true);
    }
    const bool female = targetGender == Gender::FEMALE;
    const SelectionGraphics& chosen = female ? FemaleUIGraphics : MaleUIGraphics;
    if (Overlay) Overlay->SetSprite(chosen.Face_Detection_Overlay);
    if (SelectionMask) SelectionMask->SetSprite(chosen.Face_Mask);
    auto pick = [](bool on, const std::shared_ptr<engine::Sprite>& yes,
                   const std::shared_ptr<engine::Sprite>& no) { return on ? yes : no; };
    if (BtnFemaleCircle)
        BtnFemaleCircle->SetSprite(
            pick(female, FemaleUIGraphics.RoundBtnSelected, FemaleUIGraphics.RoundBtnUnSelected));
    if (BtnMaleCircle)
        BtnMaleCircle->SetSprite(
            pick(!female, MaleUIGraphics.RoundBtnSelected, MaleUIGraphics.RoundBtnUnSelected));
    if (BtnFemaleHead)
        BtnFemaleHead->SetSprite(
            pick(female, FemaleUIGraphics.FaceBtnSelected, FemaleUIGraphics.FaceBtnUnSelected));
    if (BtnMaleHead)
        BtnMaleHead->SetSprite(
            pick(!female, MaleUIGraphics.FaceBtnSelected, MaleUIGraphics.FaceBtnUnSelected));
    Say({});
    if (SoundManager::instance) ClickSound();
}

// The button is disabled so that a second press cannot start a second capture. The loader does
// more than show progress: while it is up, Escape is ignored, OpenPicture refuses new pictures and
// ShowCameraState keeps the button disabled when there is no camera.
void AvatarCaptureScreen::StartCapture() {
    if (BtnCapture) BtnCapture->SetInteractable(false);
    Show(loader, true);
    Say({});
    ClickSound();
    StartCoroutine(TakePhotoC());
}

engine::Routine AvatarCaptureScreen::TakePhotoC() {
    Log::Debug("TakePhotoC");
    co_await engine::WaitForSeconds{0.2f};
    // Tested after the wait, because photoCapture may have gone in the meantime.
    if (!photoCapture) co_return;
    if (photoCapture->GalleryPhoto)
        co_await photoCapture->TakePhotoByImage();
    else
        co_await photoCapture->TakePhoto();
    if (!photoCapture->captureProblem.empty()) {
        // Nothing was written: the player stays on this reaction and can try again.
        Say(photoCapture->captureProblem);
        Show(loader, false);
        if (BtnCapture) BtnCapture->SetInteractable(true);
        co_return;
    }
    co_await engine::WaitForSeconds{0.3f};
    // Relies on OnPhotoTaken having run OnCapture by now, because the preview shows the reaction
    // before CurrentReaction_.
    OpenPrieviewOverlay();
}

// Moves on to the next reaction. With r at 2, CurrentReaction_ becomes 3, the next photo name is
// set and the button is enabled again; from r at 3 on, only the number changes and the button
// stays disabled.
void AvatarCaptureScreen::OnCapture() {
    const auto r = static_cast<int>(CurrentReaction_);
    CurrentReaction_ = static_cast<Reactions>(r + 1);
    if (r <= 2) {
        // The header keeps naming the face in the preview until the player moves on to the next one.
        if (photoCapture) photoCapture->currentPhotoName = NameOf(CurrentReaction_);
        if (BtnCapture) BtnCapture->SetInteractable(true);
    }
    // The veil stays until the preview covers the screen: no glimpse of the live picture between the two.
}

void AvatarCaptureScreen::OpenPrieviewOverlay() {
    Show(PreviewOverlay, true);
    Show(loader, false);
    // OnCapture has already moved on, so the face just taken is one back: with CurrentReaction_ at
    // 2, the picture of reaction 1 is shown.
    const auto just = static_cast<Reactions>(static_cast<int>(CurrentReaction_) - 1);
    if (PrieviewOverLayImage) PrieviewOverLayImage->SetSprite(FaceSprite(just));
}

// Undoes the step OnCapture made, so the retake is for the face that was in the preview.
// ShowReaction then puts that face's name back on both the header and photoCapture.
void AvatarCaptureScreen::ResetImage() {
    CurrentReaction_ = static_cast<Reactions>(static_cast<int>(CurrentReaction_) - 1);
    ClickSound();
    ShowReaction();
    Show(PreviewOverlay, false);
}

// Does not advance CurrentReaction_, since OnCapture did so when the photo was taken; it only
// shows the new name or, at Finish, changes to the final panel.
void AvatarCaptureScreen::NextImage() {
    Show(PreviewOverlay, false);
    ClickSound();
    if (CurrentReaction_ != Reactions::Finish) return ShowReaction();
    if (photoCapture) photoCapture->gameObject().SetActive(false);
    if (UIOverLay) UIOverLay->gameObject().SetActive(false);
    if (auto* stage = ScreenShotStage()) stage->gameObject().SetActive(true);
    Show(ScreenShotUIPanel, true);
}

void AvatarCaptureScreen::Share() {
    auto* stage = ScreenShotStage();
    if (!stage) return;
    stage->SaveScreenshot();
    if (txtShared) {
        // Read after SaveScreenshot so that it reports this attempt; an empty message hides the
        // label.
        txtShared->SetText(stage->shareMessage());
        txtShared->gameObject().SetActive(!stage->shareMessage().empty());
    }
}

// Null when there is no GameManager or it has no stage set, so callers test the result.
ScreenShotCapture* AvatarCaptureScreen::ScreenShotStage() {
    return GameManager::instance ? GameManager::instance->screenShotCapture.Get() : nullptr;
}

// Closes the screen from the final panel, and also from Start when the camera permission is
// missing. The stage that NextImage switched on is switched off again before this object is
// destroyed.
void AvatarCaptureScreen::SkipGallery() {
    ClickSound();
    if (GameManager::instance) GameManager::instance->DestroyAvtarCapture();
    if (auto* stage = ScreenShotStage()) stage->gameObject().SetActive(false);
    Destroy(&gameObject());
}

void AvatarCaptureScreen::PlayWithDefaultFace() {
    ClickSound();
    engine::PlayerPrefs::SetInt("AvatarSelected", 1);
    if (UIManager::instance) UIManager::instance->OnLevelSelection();
    Destroy(&gameObject());
}

void AvatarCaptureScreen::OnBackPressed() {
    ClickSound();
    // A player who came to play plays, with the packed faces; the Photo button captures later.
    if (GameManager::instance && GameManager::instance->avatarCaptureForPlay)
        GameManager::instance->DestroyAvtarCapture();
    else if (UIManager::instance)
        UIManager::instance->OnMainMenu();
    Destroy(&gameObject());
}

// Runs every frame from Update, so texts and active flags are written only when they change. With
// the camera refused and no picture picked, the hint and the default-face button show and capture
// is disabled; once a picture is picked, both disappear and capture is enabled.
void AvatarCaptureScreen::ShowCameraState() {
    using State = PhotoCapture::CameraState;
    const State state = photoCapture ? photoCapture->cameraState() : State::None;
    const bool gallery = photoCapture && photoCapture->GalleryPhoto;
    const bool noCamera = state == State::None || state == State::Failed || state == State::Refused;
    std::string line;
    if (!gallery) {
        if (state == State::Starting) line = "Starting the camera\u2026";
        if (state == State::None)
            line = "There is no camera here. Pick a picture, or play with the default face.";
        if (state == State::Failed)
            line = "The camera does not work. Pick a picture, or play with the default face.";
        if (state == State::Refused)
            line = "The camera is not allowed. Pick a picture, or play with the default face.";
    }
    if (txtCamera) {
        if (txtCamera->text() != line) txtCamera->SetText(line);
        if (txtCamera->gameObject().activeSelf() != !line.empty())
            txtCamera->gameObject().SetActive(!line.empty());
    }
    if (BtnDefaultFace && BtnDefaultFace->gameObject().activeSelf() != (noCamera && !gallery))
        BtnDefaultFace->gameObject().SetActive(noCamera && !gallery);
    // Without a camera only a gallery picture can be captured.
    if (BtnCapture && noCamera)
        BtnCapture->SetInteractable(gallery && !(loader && loader->activeInHierarchy()));
    // Equal values here mean the button is in the wrong state: visible with no camera, or hidden
    // although the state is not None. A failed or refused camera keeps the button visible.
    if (BtnSwapCamera && BtnSwapCamera->gameObject().activeSelf() == (state == State::None))
        BtnSwapCamera->gameObject().SetActive(state != State::None);
}

// Sets two forms of one name: photoCapture gets "Open_Mouth", the header reads "Open Mouth".
void AvatarCaptureScreen::ShowReaction() {
    if (photoCapture) photoCapture->currentPhotoName = NameOf(CurrentReaction_);
    if (txtReactions) txtReactions->SetText(Label(CurrentReaction_));
}

// An empty message clears the text and hides its label, so Say({}) is how the other methods remove
// an old message.
void AvatarCaptureScreen::Say(const std::string& message) {
    if (!txtMessage) return;
    txtMessage->SetText(message);
    txtMessage->gameObject().SetActive(!message.empty());
}

}  // namespace game
