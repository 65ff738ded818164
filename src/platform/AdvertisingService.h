#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// Why an ad could not load or show.
struct AdError {
    int code = 0;
    std::string description;
    /// "code: description", for log lines.
    std::string text() const { return std::to_string(code) + ": " + description; }
};

/// Where a rewarded video was watched and what it offers.
struct AdPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

/// One event of the advertising service: handlers are added for good and called in the order added.
template <class... Args>
class AdEvent {
  public:
    void Add(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
    void Raise(const Args&... args) const {
        const auto handlers = handlers_;  // a handler may add another
        for (const auto& handler : handlers) handler(args...);
    }
    std::size_t size() const { return handlers_.size(); }

  private:
    std::vector<std::function<void(Args...)>> handlers_;
};

/// The 20 events the advertising service raises, on the main thread.
struct AdEvents {
    AdEvent<> interstitialReady;
    AdEvent<AdError> interstitialLoadFailed;
    AdEvent<> interstitialOpened;
    AdEvent<> interstitialShowSucceeded;
    AdEvent<AdError> interstitialShowFailed;
    AdEvent<> interstitialClicked;
    AdEvent<> interstitialClosed;

    AdEvent<bool> rewardedAvailabilityChanged;
    AdEvent<> rewardedOpened;
    AdEvent<> rewardedStarted;
    AdEvent<> rewardedEnded;
    AdEvent<AdPlacement> rewardedRewarded;
    AdEvent<AdError> rewardedShowFailed;
    AdEvent<> rewardedClosed;

    AdEvent<> bannerLoaded;
    AdEvent<AdError> bannerLoadFailed;
    AdEvent<> bannerClicked;
    AdEvent<> bannerScreenPresented;
    AdEvent<> bannerScreenDismissed;
    AdEvent<> bannerLeftApplication;
};

/// The device's advertising service: full-screen interstitials and rewarded videos, and a banner the game
/// only ever hides. What it does happens later and is told through `events()`. Held in a shared_ptr.
class AdvertisingService : public std::enable_shared_from_this<AdvertisingService> {
  public:
    virtual ~AdvertisingService() = default;
    /// Checks (and logs) that the service is wired up as it needs.
    virtual void ValidateIntegration() = 0;
    /// Starts the service; `appKey` names the game to it.
    virtual void Init(const std::string& appKey) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void HideBanner() = 0;
    /// The app goes to the background (true) or comes back (false).
    virtual void SetAppPaused(bool paused) = 0;

    AdEvents& events() { return events_; }

    /// The service in use: the desktop one (house cards of the game) unless replaced. The runtime's
    /// shutdown forgets it.
    static AdvertisingService& Current();
    /// Replaces the service; null puts the desktop one back.
    static void Use(std::shared_ptr<AdvertisingService> service);

  protected:
    /// Raises an event after the next frame's updates, unless the service is gone by then.
    void Later(std::function<void(AdEvents&)> raise);

  private:
    AdEvents events_;
};

/// No ads at all (ads switched off): nothing is ever ready, nothing is raised.
class NoAdvertising final : public AdvertisingService {
  public:
    void ValidateIntegration() override {}
    void Init(const std::string&) override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo() override {}
    void HideBanner() override {}
    void SetAppPaused(bool) override {}
};

/// Records every call and reports what the test sets; events are raised by the test through `events()`.
class RecordingAdvertising final : public AdvertisingService {
  public:
    bool interstitialReady = false;
    bool videoAvailable = false;

    void ValidateIntegration() override { calls_.push_back("ValidateIntegration"); }
    void Init(const std::string& appKey) override { calls_.push_back("Init " + appKey); }
    void LoadInterstitial() override { calls_.push_back("LoadInterstitial"); }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override { calls_.push_back("ShowInterstitial"); }
    bool IsRewardedVideoAvailable() override { return videoAvailable; }
    void ShowRewardedVideo() override { calls_.push_back("ShowRewardedVideo"); }
    void HideBanner() override { calls_.push_back("HideBanner"); }
    void SetAppPaused(bool paused) override { calls_.push_back(paused ? "Paused" : "Resumed"); }

    const std::vector<std::string>& calls() const { return calls_; }
    int Count(const std::string& call) const;

  private:
    std::vector<std::string> calls_;
};

}  // namespace platform
