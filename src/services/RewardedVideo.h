#pragma once
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

/// The handler of a rewarded-video button; the button shows only while a video is available.
class RewardedVideo : public engine::Component {
  public:
    engine::Ref<engine::GameObject> button;  // scene-set: a child, so that this stays active

    /// Shows a rewarded video if the service has one; otherwise nothing.
    void onRewardedVideoBtn();

  protected:
    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

}  // namespace game
