#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/RawImage.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/time/Routine.h"
#include "platform/WebCamTexture.h"

namespace game {

class DragingImage;

/// The camera view of the capture screen: the live picture laid out full-screen behind the face mask, and the
/// capture that turns the current frame upright, mirrors it where needed, cuts the mask out of its middle,
/// trims it and saves it as the face picture `currentPhotoName` + ".png" in the persistent data path. A
/// picture from the gallery is shown instead while `GalleryPhoto` is set, framed by the player's drag and
/// zoom, and cut where it lies under the mask.
class PhotoCapture : public engine::Component {
  public:
    static inline engine::Ref<PhotoCapture> instance;

    engine::Ref<engine::RawImage> mRawImg;   // scene-set: the live picture
    engine::Ref<engine::RawImage> mRawImg2;  // scene-set: the gallery picture; its parent is the gallery view
    engine::Ref<DragingImage> dragingImage;  // scene-set: the framing on the gallery picture
    bool GalleryPhoto = false;
    float ZoomLimit = 1;
    std::shared_ptr<platform::WebCamTexture> webCamTexture;
    bool isFrontCamera = false;
    std::string currentPhotoName;
    std::function<void()> OnPhotoTaken;
    int CamMulti = 1;  // scene setting; -1 on iOS
    float ScaleFactor = 2;
    float ScaleFactorForImage = 2;
    engine::Ref<engine::Image> m_selection;  // scene-set: the face mask; its sprite's texture is cut out
    bool clicksound = false;
    std::vector<engine::Ref<engine::Button>> uiButtons;  // scene-set: disabled while the camera switches
    std::shared_ptr<engine::Texture2D> ImageTexture;

    /// Where the camera picture stands, for the capture screen to say.
    enum class CameraState { None, Starting, Showing, Failed, Refused };
    CameraState cameraState() const;

    /// Why the last capture wrote nothing, for the capture screen to say; empty after a capture that saved.
    std::string captureProblem;
    /// The file name of the gallery picture framed (for messages).
    std::string pictureName;

    /// Opens the other camera (the same one when there is only one).
    void SwitchCameraButtonHandler();
    /// The camera capture; the caller runs it to its end.
    engine::Routine TakePhoto();
    /// Shows a picked picture in the gallery view at zoom 1 and no offset, and switches to the gallery
    /// source.
    /// `name`: the picture's file name, for the messages about it.
    void GetPhoto(std::shared_ptr<engine::Texture2D> texture1, std::string name = {});
    /// Rescales the gallery picture to `scaleXY` times its base zoom.
    void UpdateImageZoomFector(engine::Vec2 scaleXY);
    /// Zooms and drags the gallery picture, in the framing's own steps, so that the largest face in it fills
    /// the mask. False (nothing changed) when there is no face; `why` then says so.
    bool AutoFrame(std::string& why);
    /// The gallery capture: the part of the picture under the mask, as framed when it runs.
    engine::Routine TakePhotoByImage();

    /// Writes `texture` as PNG to `path`, replacing what is there only once the new file is complete.
    static bool SaveImgToPath(const engine::Texture2D& texture, const std::string& path);
    /// Bilinear resampling in place; returns `source`.
    static engine::Texture2D& Resize(engine::Texture2D& source, int width, int height);
    static engine::Color ColorLerpUnclamped(engine::Color color1, engine::Color color2, float value);

  protected:
    void Awake() override;
    /// Opens the camera the swap logic settles on (the first one of a back-and-front pair) behind a black
    /// tint; the picture fades in with the camera's first frame.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SwitchCamera(const std::string& cameraName);
    /// Lays the picture out and fades it in once the camera that was just opened delivers a frame.
    engine::Routine Resizecomponents();
    /// Sizes and turns the live picture for the camera's current frames.
    void LayOutCameraView();
    /// Whether the open camera is the first front-facing one of the list.
    bool FrontCameraOpen() const;
    /// A copy of `shown` read back through a render target; null when it cannot be read.
    static std::shared_ptr<engine::Texture2D> ReadBack(engine::Texture& shown);
    /// Cuts the mask, scaled down by `scale`, out of the middle of `frame` less (shiftX, shiftY) pixels,
    /// trims it and saves it as the current face picture. The gallery capture shares it.
    bool CutTrimAndSave(const engine::Texture2D& frame, float scale, int shiftX = 0, int shiftY = 0);
    bool Refuse(std::string why);

    bool switching_ = false;
    int laidOutWidth_ = 0, laidOutHeight_ = 0, laidOutAngle_ = 0;
};

}  // namespace game
