#pragma once
#include <memory>
#include <string>

#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/object/Template.h"
#include "engine/time/Routine.h"
#include "ui/Panel.h"

namespace game {

/// The in-play HUD: score, target, streak label, the ability button with its dock and fill bar, the pause
/// button; its template also holds the meter gauge.
class GamePlayUIPanel : public Panel<GamePlayUIPanel> {
  public:
    engine::Ref<engine::Transform> AbilityDock;  // scene-set
    engine::Ref<engine::Button> AbilityItem;     // scene-set
    engine::Ref<engine::Image> AbilityItemImg;
    engine::Template AbilityBtnPrefab;              // scene-set
    engine::Ref<engine::Image> AbilityFill;         // scene-set
    engine::Ref<engine::Text> ScoreText;            // scene-set
    engine::Ref<engine::Text> TargetText;           // scene-set
    engine::Ref<engine::Text> StreakMuliplierText;  // scene-set
    /// The multiplier written over the streak icon on the ability button (the icon has no number).
    engine::Ref<engine::Text> StreakIconText;  // scene-set
    float ActiveAbilityTime = 0;
    /// A streak multiplier is showing.
    bool isStreakEnabled = false;

    /// Shows "<multiplier>X" and marks the streak as on.
    void ActiveStrekMultplier(int multiplier);
    /// The streak display goes (the session ended the streak).
    void DeActiveStrekMultplier();
    /// An ability's icon on the ability button; the streak's only over the idle icon. Closes the dock.
    void ChangeSpriteOfAbility(const std::string& key);
    /// A dock entry was pressed: uses one of the ability when the player has one.
    void OnAbilityClicked(const std::string& key);
    /// The active ability is over: idle icon, button usable again.
    void OnAbilityEnd();
    void OnPauseClick();
    void OnBackPressed();

    /// Empties the dock one entry every 0.02 s, then closes it.
    engine::Routine ClearAbilityDock();
    /// Lists every ability with its count, one entry every 0.02 s.
    engine::Routine fillAbilityDock();
    /// Steps the fill bar down with the active ability's time.
    engine::Routine FillBar();

  protected:
    void OnEnable() override;
    /// The back key, after every update of the frame.
    void LateUpdate() override;

  private:
    void ToggleDock();
    void ShowIcon(const std::string& spriteName);
    bool ShowsIcon(const std::string& spriteName) const;
    /// Shows the running multiplier over the streak icon while both are up.
    void RefreshStreakIconText();

    int streakMultiplier = 1;
};

}  // namespace game
