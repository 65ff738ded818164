/*
 * Plays the part of an ad network with cards built from templates. Readiness flags open the way to
 * a show, a show clears its flag and begins a card, and the card's callbacks report back. Every
 * event goes through Later, so a caller gets no event from inside its own call. Interstitials need
 * a new load after each show, while the rewarded video renews itself on closing.
 */
#include "platform/DesktopAdvertising.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "platform/HouseAdCard.h"

namespace platform {

namespace {
// These codes go into AdError, whose text() gives, for example, "3: no interstitial ready".
constexpr int kNotStarted = 1, kNoCards = 2, kNotReady = 3;

bool HasTemplate(const char* path) {
    return static_cast<bool>(engine::Template::Find(path));
}

// Null covers both a failed instantiation and a root without a HouseAdCard; the show methods treat
// it like an ad that is not ready.
HouseAdCard* MakeCard(const char* path) {
    engine::GameObject* card = engine::Instantiate(engine::Template::Find(path));
    return card ? card->GetComponent<HouseAdCard>() : nullptr;
}
}  // namespace

void DesktopAdvertising::ValidateIntegration() {
    for (const char* path : {kInterstitialTemplate, kRewardedTemplate})
        if (!HasTemplate(path)) engine::Log::Error("Advertising: no house card template '{}'", path);
}

void DesktopAdvertising::Init(const std::string&) {
    started_ = true;
    MakeVideoAvailable();
}

void DesktopAdvertising::MakeVideoAvailable() {
    if (!HasTemplate(kRewardedTemplate)) return;
    // Capturing `this` is sound here because Later runs the task only while it holds the service
    // locked.
    Later([this](AdEvents& events) {
        videoAvailable_ = true;
        events.rewardedAvailabilityChanged.Raise(true);
    });
}

void DesktopAdvertising::LoadInterstitial() {
    // The checks run inside the deferred task, so an Init made after this call but before the task
    // runs still counts.
    Later([this](AdEvents& events) {
        if (!started_ || !HasTemplate(kInterstitialTemplate)) {
            events.interstitialLoadFailed.Raise(started_ ? AdError{kNoCards, "no house cards"}
                                                         : AdError{kNotStarted, "not started"});
            return;
        }
        interstitialReady_ = true;
        events.interstitialReady.Raise();
    });
}

std::weak_ptr<DesktopAdvertising> DesktopAdvertising::Self() {
    return std::static_pointer_cast<DesktopAdvertising>(shared_from_this());
}

bool DesktopAdvertising::IsInterstitialReady() {
    // A loaded ad also reads as not ready while HouseAdCard::instance is set, which keeps a second
    // card from being started over the first.
    return interstitialReady_ && !HouseAdCard::instance;
}

bool DesktopAdvertising::IsRewardedVideoAvailable() {
    return videoAvailable_ && !HouseAdCard::instance;
}

void DesktopAdvertising::ShowInterstitial() {
    HouseAdCard* card = IsInterstitialReady() ? MakeCard(kInterstitialTemplate) : nullptr;
    if (!card) {
        Later([](AdEvents& events) {
            events.interstitialShowFailed.Raise({kNotReady, "no interstitial ready"});
        });
        return;
    }
    interstitialReady_ = false;  // each loaded card shows once
    // Both kinds of ad share the shown_ counter: the first card gets 0, the next 1, whichever kind
    // it is.
    card->Begin(shown_++, {}, [self = Self()] {
        if (auto service = self.lock())
            service->Later([](AdEvents& events) { events.interstitialClosed.Raise(); });
    });
    Later([](AdEvents& events) {
        events.interstitialOpened.Raise();
        events.interstitialShowSucceeded.Raise();
    });
}

void DesktopAdvertising::ShowRewardedVideo() {
    HouseAdCard* card = IsRewardedVideoAvailable() ? MakeCard(kRewardedTemplate) : nullptr;
    if (!card) {
        Later([](AdEvents& events) {
            events.rewardedShowFailed.Raise({kNotReady, "no rewarded video available"});
        });
        return;
    }
    videoAvailable_ = false;
    // Queued before the card begins, so these events are in line ahead of any its callbacks add.
    Later([](AdEvents& events) {
        events.rewardedAvailabilityChanged.Raise(false);
        events.rewardedOpened.Raise();
        events.rewardedStarted.Raise();
    });
    card->Begin(
        shown_++,
        [self = Self()] {
            if (auto service = self.lock())
                service->Later([](AdEvents& events) {
                    // Ended and rewarded are raised in one task, so no other queued task can come
                    // between them.
                    events.rewardedEnded.Raise();
                    events.rewardedRewarded.Raise({"HouseVideo", "Coins", kReward});
                });
        },
        [self = Self()] {
            if (auto service = self.lock()) {
                // Closed is queued before the video is offered again, so the new availability is
                // posted after the end of the old show.
                service->Later([](AdEvents& events) { events.rewardedClosed.Raise(); });
                service->MakeVideoAvailable();
            }
        });
}

}  // namespace platform
