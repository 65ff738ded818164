#pragma once
#include <memory>
#include <string>

#include "platform/AdvertisingService.h"

namespace platform {

/// The desktop's advertising: the "ads" are house cards of the game itself (a level, an ability, the photo
/// booth), made from the templates below with a HouseAdCard at their root. An interstitial is ready a frame
/// after it is loaded; a rewarded video is available from the start and again a frame after each one
/// closes. Events come in the order a device's service raises them: opened, show succeeded (or started,
/// then ended and rewarded for a video watched to its end), closed.
class DesktopAdvertising final : public AdvertisingService {
  public:
    static constexpr const char* kInterstitialTemplate = "Platform/Interstitial";
    static constexpr const char* kRewardedTemplate = "Platform/RewardedVideo";
    static constexpr int kReward = 200;

    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;
    void HideBanner() override {}        // the desktop shows no banners
    void SetAppPaused(bool) override {}  // cards count real time whether or not the window is seen

  private:
    void MakeVideoAvailable();
    /// The card outlives a call; its callbacks reach the service only while it is in use.
    std::weak_ptr<DesktopAdvertising> Self();

    bool started_ = false;
    bool interstitialReady_ = false;
    bool videoAvailable_ = false;
    int shown_ = 0;  // cards shown, to take turns with the house ads
};

}  // namespace platform
