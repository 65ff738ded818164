#pragma once
#include <memory>

#include "engine/gfx/Sprite.h"
#include "engine/gui/Image.h"
#include "ui/Panel.h"

namespace game {

/// The pause panel, and the settings panel it also drives (sound and music switches).
class PauseUIPanel : public Panel<PauseUIPanel> {
  public:
    std::shared_ptr<engine::Sprite> OnSprite;   // scene-set
    std::shared_ptr<engine::Sprite> OffSprite;  // scene-set
    engine::Ref<engine::Image> SfxImage;        // scene-set
    engine::Ref<engine::Image> MusicImage;      // scene-set

    void OnResume();
    /// Ends the level as lost, then plays it again.
    void OnRestart();
    /// Ends the level as lost, then the main menu.
    void OnHome();
    void Exit();
    void SettingExit();
    void SfxOnOff();
    void MusicOnOff();

  protected:
    /// Registers, then shows the switches as the preferences stand.
    void Awake() override;
};

}  // namespace game
