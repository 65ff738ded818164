#pragma once
#include "engine/gui/Text.h"
#include "ui/Panel.h"

namespace game {

/// The main menu: balances, play, settings, leaderboard, shop and avatar capture.
class MainMenuUIPanel : public Panel<MainMenuUIPanel, false> {
  public:
    engine::Ref<engine::Text> coinText;  // scene-set
    engine::Ref<engine::Text> GemsText;  // scene-set
    /// Shown while progress or preferences could not be saved; scene-set.
    engine::Ref<engine::GameObject> UnsavedWarning;

    void OnPlay();
    void OnCoin();
    void OnGem();
    void OnSettings();
    void OnLeaderBoard();
    void OnShopButton();
    void OnAvtarCapture();
    void OnTutorialButtonClicked();
    void OnBackPressed() {}

  protected:
    /// Registers, then shows both balances.
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
