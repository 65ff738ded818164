#pragma once
#include <memory>
#include <string>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Texture2D.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "gameplay/CharacterMovement.h"

namespace game {

/// The screenshot stage after the third face: a camera of its own on the character wearing the new face.
/// Share renders the stage at `UpScale` times the camera's size, on a transparent background by default,
/// into "shared img.png" in the cache folder and hands it to the share sheet.
class ScreenShotCapture : public engine::Component {
  public:
    int UpScale = 4;                                   // scene setting
    bool AlphaBackground = true;                       // scene setting
    engine::Ref<CharacterMovement> characterMovement;  // scene-set

    /// The share button's handler.
    void SaveScreenshot();
    /// What the last share said for the player: where the picture went, or why it did not.
    const std::string& shareMessage() const { return shareMessage_; }
    /// The file every share writes.
    static std::string SharedPicturePath();

    /// The rendered picture never exceeds this on a side: the factor comes down for a large window.
    static constexpr int kLargestSide = 4096;

  protected:
    void OnEnable() override;

  private:
    std::shared_ptr<engine::Texture2D> Screenshot();
    void TakeScreenshotAndSave();

    engine::Ref<engine::Camera> camera;
    std::string shareMessage_;
};

}  // namespace game
