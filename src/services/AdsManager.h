#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/time/Routine.h"
#include "platform/AdvertisingService.h"

namespace game {

/// Starts the advertising service, keeps one interstitial loaded and handles the service's events; pays
/// for every closed rewarded video. Lives from the first scene to the end.
class AdsManager : public engine::Component {
  public:
    static inline engine::Ref<AdsManager> Instance;
    static constexpr int kRewardCoins = 200;
    /// Rewards paid since the game started: screens that offer a video show what it brought.
    static inline int rewardsPaid = 0;

    /// The advertising service the game uses: none at all while ads are switched off.
    static platform::AdvertisingService& Sdk();
    /// The app went to the background (true) or came back.
    void OnApplicationPause(bool paused);

  protected:
    /// The first manager registers and survives scene loads; a later one's object goes. Reads the settings.
    void Awake() override;
    /// Registers a handler for each of the service's events, once.
    void OnEnable() override;
    /// Starts the service; the first interstitial loads 0.4 s later.
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine LoadFirstInterstitial();
    static void Forget();

    static inline bool adsOff_ = false;
    std::string appKey_;  // release setting, never logged in full
    bool handlersAdded_ = false;
    int windowListener_ = 0;
};

}  // namespace game
