/*
 * Ties the game to its advertising service and pays coins for closed rewarded videos. Awake
 * settles which manager is the one Instance and reads the settings, OnEnable adds the event
 * handlers, and Start starts the service and has the first interstitial loaded; each closed
 * interstitial then asks for the next. The static adsOff_ steers it all: while it is set, Sdk()
 * returns a NoAdvertising service, so callers need no check of their own. Awake must run first,
 * because the other two rely on Instance and adsOff_.
 */
#include "services/AdsManager.h"

#include <string>

#include "core/Global.h"
#include "engine/Runtime.h"
#include "engine/gfx/AppEvents.h"
#include "engine/log/Log.h"
#include "services/ReleaseSettings.h"

namespace game {

platform::AdvertisingService& AdsManager::Sdk() {
    // Kept for the life of the program, so the returned reference stays valid between calls.
    static const auto none = std::make_shared<platform::NoAdvertising>();
    return adsOff_ ? *none : platform::AdvertisingService::Current();
}

// Runs at runtime shutdown. adsOff_ is static and would otherwise carry over into the next runtime
// of the same process.
void AdsManager::Forget() {
    adsOff_ = false;
}

void AdsManager::Awake() {
    // A second manager leaves before it reads settings or adds a listener. OnEnable and Start test
    // Instance again, so they do nothing if they are still called on it.
    if (Instance && Instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    engine::Runtime::AddShutdownHook(&Forget);
    const ReleaseSettings settings = ReleaseSettings::Load();
    appKey_ = settings.adsAppKey;
    adsOff_ = !settings.ads;
    // A phone tells the app when it leaves the screen; a desktop window does so when it is minimised.
    windowListener_ =
        engine::AppEvents::AddListener([self = engine::Ref<AdsManager>(this)](const engine::AppEvent& e) {
            using Kind = engine::AppEvent::Kind;
            if (!self) return;
            if (e.kind == Kind::EnterBackground || e.kind == Kind::Minimized) self->OnApplicationPause(true);
            if (e.kind == Kind::EnterForeground || e.kind == Kind::Restored) self->OnApplicationPause(false);
        });
}

// A component can be enabled more than once. Without handlersAdded_ a second round of handlers
// would pay each closed video twice.
void AdsManager::OnEnable() {
    // Switched off, nothing would ever raise them.
    if (Instance.Get() != this || handlersAdded_ || adsOff_) return;
    handlersAdded_ = true;
    platform::AdEvents& on = Sdk().events();
    // The service keeps its handlers; they do nothing once this manager is gone.
    const engine::Ref<AdsManager> self(this);
    // Makes a handler that holds its own copy of the text and logs it only while the manager
    // exists.
    auto log = [self](std::string line) {
        return [self, line] {
            if (self) engine::Log::Debug("{}", line);
        };
    };
    auto logError = [self](std::string line) {
        return [self, line](const platform::AdError& error) {
            if (self) engine::Log::Debug("{}{}", line, error.text());
        };
    };
    auto nothing = [] {};
    auto nothingWithError = [](const platform::AdError&) {};

    on.interstitialReady.Add(log("InterstitialAdReadyEvent... "));
    on.interstitialLoadFailed.Add(logError("InterstitialAdLoadFailedEvent... "));
    on.interstitialClosed.Add([self] {
        if (self) Sdk().LoadInterstitial();
    });
    on.interstitialShowSucceeded.Add(nothing);
    on.interstitialShowFailed.Add(nothingWithError);
    on.interstitialClicked.Add(nothing);
    on.interstitialOpened.Add(nothing);

    // The reward comes with the closing, not with the service's reward event: every closed video pays.
    on.rewardedClosed.Add([self] {
        if (!self) return;
        // SetPlayerBooster is given the new total, not the gain: 350 coins and a reward of 200
        // store 550.
        const int coins = Global::GetPlayerBooster(Global::Coins) + kRewardCoins;
        Global::SetPlayerBooster({Global::Coins, coins});
        ++rewardsPaid;
        engine::Log::Debug("RewardedVideoAdClosed coinsWon... {}", coins);
    });
    on.rewardedAvailabilityChanged.Add([self](bool available) {
        if (self)
            engine::Log::Debug("RewardedVideoAvailabilityChangedEvent... {}", available ? "True" : "False");
    });
    on.rewardedOpened.Add(nothing);
    on.rewardedStarted.Add(nothing);
    on.rewardedEnded.Add(nothing);
    on.rewardedRewarded.Add([](const platform::AdPlacement&) {});
    on.rewardedShowFailed.Add(nothingWithError);

    on.bannerLoaded.Add(log("banner loaded..."));
    on.bannerLoadFailed.Add(logError("BannerAdLoadFailedEvent..."));
    on.bannerClicked.Add(nothing);
    on.bannerScreenPresented.Add(nothing);
    on.bannerScreenDismissed.Add(nothing);
    on.bannerLeftApplication.Add(nothing);
}

void AdsManager::Start() {
    // OnEnable has added the handlers by now, so no event that Init causes is missed.
    if (Instance.Get() != this) return;
    if (adsOff_) {
        engine::Log::Info("Advertising is off");
        return;
    }
    Sdk().ValidateIntegration();
    engine::Log::Info("Advertising starts (app key {})", ReleaseSettings::Masked(appKey_));
    Sdk().Init(appKey_);
    StartCoroutine(LoadFirstInterstitial());
}

engine::Routine AdsManager::LoadFirstInterstitial() {
    // Start has long returned when this goes on, so the service is looked up afresh after the
    // wait.
    co_await engine::WaitForSeconds{0.4f};
    Sdk().LoadInterstitial();
}

void AdsManager::OnApplicationPause(bool paused) {
    Sdk().SetAppPaused(paused);
}

void AdsManager::OnDestroy() {
    // The id is 0 in a manager that never added a listener, such as a second one.
    if (windowListener_) engine::AppEvents::RemoveListener(windowListener_);
    // Only the registered manager clears Instance; a second one going away must leave the first in
    // place.
    if (Instance.Get() == this) Instance.Reset();
}

}  // namespace game
