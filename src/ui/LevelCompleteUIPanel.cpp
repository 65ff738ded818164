/*
 * Fills the level-complete card and animates its stars. PopulateUi picks the faces, shrinks the
 * earned stars to nothing and restarts the clock; Update then grows them one by one from that
 * clock. The buttons set the time scale back to 1 before handing over to the UI manager, and
 * LateUpdate watches for rewards paid while the card is up.
 */
#include "ui/LevelCompleteUIPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "audio/SoundManager.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "services/AdsManager.h"
#include "ui/UIManager.h"

namespace game {

namespace {
constexpr float kFirstPop = 0.45f;  // seconds after the card shows
constexpr float kBetweenPops = 0.4f;
constexpr float kPopSeconds = 0.3f;

// A star's size while it pops: out of nothing past its size and back (an overshoot that settles).
float PopScale(float t) {
    // From 0 at t = 0 the curve reaches 1.0875 at t = 0.5, peaks near 1.10 and settles at 1; later
    // times stay at 1.
    if (t >= 1) return 1;
    const float s = 1.7f;
    const float u = t - 1;
    return 1 + (s + 1) * u * u * u + s * u * u;
}
}  // namespace

void LevelCompleteUIPanel::PopulateUi(int startsWon) {
    const int n = static_cast<int>(stars.size());
    for (int i = 0; i < n; ++i) {
        // Unearned faces follow the earned ones in the list. With three slots and two stars won,
        // the slots use faces 0, 1 and 5.
        const int face = i < startsWon ? i : i + n;
        if (stars[i] && face < static_cast<int>(starSprites.size())) stars[i]->SetSprite(starSprites[face]);
        if (stars[i]) stars[i]->transform().SetLocalScale(engine::Vec3(i < startsWon ? 0.0f : 1.0f));
    }
    // The clamp keeps Update's index inside `stars` when the number won is negative or above the
    // number of slots.
    starsToPop_ = std::clamp(startsWon, 0, n);
    starsPopped_ = 0;
    elapsed_ = 0;
}

void LevelCompleteUIPanel::CelebrateNewBest() {
    if (confetti) confetti->Play();
    if (NewBestBadge) NewBestBadge->SetActive(true);
}

void LevelCompleteUIPanel::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime();
    for (int i = 0; i < starsToPop_; ++i) {
        if (!stars[i]) continue;
        // Negative until the star's turn: the third one (i = 2) starts at 0.45 + 2 * 0.4 = 1.25 s.
        const float since = elapsed_ - (kFirstPop + kBetweenPops * static_cast<float>(i));
        if (since < 0) continue;
        // Matches at most once per star, so its sound does not repeat in later frames.
        if (i == starsPopped_) {
            ++starsPopped_;
            if (SoundManager::instance) SoundManager::instance->PlayStarSound();
        }
        const float pop = PopScale(since / kPopSeconds);
        // Once in, each star breathes a little, out of step with its neighbours.
        const float breath = since > kPopSeconds ? 0.05f * std::sin(2.6f * (since - kPopSeconds) + i) : 0.0f;
        stars[i]->transform().SetLocalScale(engine::Vec3(pop + breath));
    }
}

void LevelCompleteUIPanel::UpdateData(int level, int points, int coins, int bestScore) {
    if (coinsAchieved) coinsAchieved->SetText(std::to_string(coins) + " Coins");
    if (pointsAchieved) pointsAchieved->SetText(std::to_string(points) + " Pts");
    if (BestScore) BestScore->SetText(std::to_string(bestScore) + " Pts");
    if (Level) Level->SetText("Level " + std::to_string(level) + " Cleared");
}

void LevelCompleteUIPanel::OnHome() {
    engine::Time::SetTimeScale(1);
    ClickSound();
    UIManager::instance->OnMainMenu();
}

void LevelCompleteUIPanel::OnRestart() {
    engine::Time::SetTimeScale(1);
    ClickSound();
    UIManager::instance->OnRestart();
}

void LevelCompleteUIPanel::OnNext() {
    engine::Time::SetTimeScale(1);
    ClickSound();
    UIManager::instance->OnNext();
}

void LevelCompleteUIPanel::LateUpdate() {
    // The first pass takes the current count as its baseline, so rewards paid before the card came
    // up are not shown on it.
    if (rewardsSeen_ < 0) rewardsSeen_ = AdsManager::rewardsPaid;
    if (AdsManager::rewardsPaid > rewardsSeen_ && RewardNote) {
        // The coins of the video on the card that offered it, not only later on the menu.
        RewardNote->SetText(
            fmt::format("+{}", (AdsManager::rewardsPaid - rewardsSeen_) * AdsManager::kRewardCoins));
        RewardNote->gameObject().SetActive(true);
    }
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnBackPressed();
}

}  // namespace game
