/*
 * Polls the ads SDK after each frame's updates to show or hide the button, and asks again on the
 * press, since availability may have changed in between.
 */
#include "services/RewardedVideo.h"

#include "services/AdsManager.h"

namespace game {

void RewardedVideo::onRewardedVideoBtn() {
    auto& sdk = AdsManager::Sdk();
    if (sdk.IsRewardedVideoAvailable()) sdk.ShowRewardedVideo();
}

void RewardedVideo::LateUpdate() {
    const bool available = AdsManager::Sdk().IsRewardedVideoAvailable();
    if (button && button->activeSelf() != available) button->SetActive(available);
}

}  // namespace game
