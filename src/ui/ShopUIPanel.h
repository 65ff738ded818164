#pragma once
#include "ui/Panel.h"

namespace game {

/// The shop.
class ShopUIPanel : public Panel<ShopUIPanel, false> {
  public:
    /// Click, then back to the main menu.
    void OnBackPressed();

  protected:
    void LateUpdate() override;
};

}  // namespace game
