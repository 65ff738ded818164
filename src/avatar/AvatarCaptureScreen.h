#pragma once
#include <array>
#include <string>

#include "avatar/PhotoCapture.h"
#include "avatar/SelectionGraphics.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/time/Routine.h"

namespace game {

class ScreenShotCapture;

/// The capture screen: the player picks a gender mask and captures a neutral, an open-mouth and an angry
/// face in turn, each checked in a preview that can be retaken; then a last panel hands back to the game. The
/// face comes from the camera, or from a picture picked from the gallery or dropped onto the window.
class AvatarCaptureScreen : public engine::Component {
  public:
    enum class Gender { MALE = 0, FEMALE = 1 };
    enum class Reactions { Neutral = 0, Open_Mouth = 1, Angry = 2, Finish = 3 };
    /// The face's name (FaceName), "Finish" after the last face.
    static std::string NameOf(Reactions reaction);
    static const char* NameOf(Gender gender);

    engine::Ref<PhotoCapture> photoCapture;  // every field but CurrentReaction is scene-set
    engine::Ref<engine::RectTransform> UIOverLay;
    engine::Ref<engine::Button> btnSaveToGalery;
    engine::Ref<engine::Button> btnSkipSaveToGalery;
    engine::Ref<engine::Text> txtReactions;
    engine::Ref<engine::Image> Overlay;
    engine::Ref<engine::Image> SelectionMask;
    engine::Ref<engine::Button> BtnFemale, BtnMale;
    engine::Ref<engine::Image> BtnFemaleCircle, BtnMaleCircle, BtnFemaleHead, BtnMaleHead;
    engine::Ref<engine::Button> BtnSwapCamera;
    engine::Ref<engine::Button> BtnCapture;
    engine::Ref<engine::Button> BtnBack;
    engine::Ref<engine::Button> BtnGallery;  // scene-set: bound to PickImage
    SelectionGraphics MaleUIGraphics, FemaleUIGraphics;
    engine::Ref<engine::GameObject> loader;
    engine::Ref<engine::GameObject> PreviewOverlay;
    engine::Ref<engine::Image> PrieviewOverLayImage;
    engine::Ref<engine::GameObject> ScreenShotUIPanel;
    /// Says why a capture wrote nothing (until the next capture or gender change).
    engine::Ref<engine::Text> txtMessage;
    /// Over the camera picture while there is none: starting, or no camera (then with the gallery and
    /// `BtnDefaultFace` on offer). Both scene-set.
    engine::Ref<engine::Text> txtCamera;
    engine::Ref<engine::Button> BtnDefaultFace;
    /// On the last panel: where the shared picture went.
    engine::Ref<engine::Text> txtShared;

    void OnGenderChange(Gender targetGender);
    void StartCapture();
    void OnCapture();
    void OpenPrieviewOverlay();
    void ResetImage();
    void NextImage();
    /// Lets the player pick a gallery picture to frame (always at most 1024 pixels a side).
    void PickImage(int maxSize);
    /// Frames the picture file at `path` (a pick, or a file dropped onto the window); a file that cannot be
    /// used is named in a message and changes nothing.
    void OpenPicture(const std::string& path);
    /// The auto-frame button: the largest face of the gallery picture put into the mask, or a message.
    void AutoFrame();
    void SkipGallery();
    /// Leaves for the level selection with the packed faces; the capture counts as done.
    void PlayWithDefaultFace();
    /// The share button: the picture of the stage, handed to the share sheet.
    void Share();
    void OnBackPressed();

  protected:
    void Start() override;
    /// Escape is the screen's back button; on the last panel it finishes, as its skip button does.
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine TakePhotoC();
    void ShowReaction();
    /// Says where the camera stands and offers what works without one.
    void ShowCameraState();
    /// The game manager's screenshot stage, when there is one.
    static ScreenShotCapture* ScreenShotStage();
    void Say(const std::string& message);

    Reactions CurrentReaction_ = Reactions::Neutral;
    bool capturing_ = false;
    int dropListener_ = -1;
};

}  // namespace game
