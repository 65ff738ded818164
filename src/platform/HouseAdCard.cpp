#include "platform/HouseAdCard.h"

#include <cmath>
#include <string>

#include "engine/sound/AudioSystem.h"
#include "engine/time/Time.h"
#include "platform/ScreenKeys.h"

namespace platform {

void HouseAdCard::Awake() {
    instance = this;
    DontDestroyOnLoad(&gameObject());
    // The back key closes the card once it may be closed, and never reaches the game beneath.
    ScreenKeys::Take(*this, [self = engine::Ref<HouseAdCard>(this)] {
        if (self) self->Close();
    });
}

void HouseAdCard::Begin(int n, std::function<void()> onEnded, std::function<void()> onClosed) {
    onEnded_ = std::move(onEnded);
    onClosed_ = std::move(onClosed);
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (faces[i]) faces[i]->SetActive(static_cast<int>(i) == n % static_cast<int>(faces.size()));
    holding_ = true;
    // Held, not scaled: whatever the game sets its clock to meanwhile (a screen's button pressed just
    // before) is what it runs at once the card closes.
    engine::Time::SetHeld(true);
    engine::AudioSystem::SetPaused(true);
    Update();
}

void HouseAdCard::Update() {
    if (!holding_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (closeButton) closeButton->SetActive(closable());
    if (videoLength <= 0) return;
    const float left = videoLength - elapsed_;
    if (countdown)
        countdown->SetText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left)))
                                    : "Thanks for watching!");
    if (left <= 0 && !ended_) {
        ended_ = true;
        if (onEnded_) onEnded_();
    }
}

void HouseAdCard::Close() {
    if (!holding_ || !closable()) return;
    Release();
    if (onClosed_) onClosed_();
    Destroy(&gameObject());
}

void HouseAdCard::Release() {
    if (!holding_) return;
    holding_ = false;
    engine::Time::SetHeld(false);
    engine::AudioSystem::SetPaused(false);
}

void HouseAdCard::OnDestroy() {
    Release();
    if (instance.Get() == this) instance.Reset();
}

}  // namespace platform
