#pragma once
#include "engine/object/Component.h"

namespace game {

/// Whether a screen would like a banner; banners are never requested, so it only says so in the log.
class BannerManager : public engine::Component {
  public:
    bool showBanner = false;  // scene-set

  protected:
    void OnEnable() override;
};

}  // namespace game
