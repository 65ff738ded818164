#include "core/PlaySession.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "audio/SoundManager.h"
#include "core/Abilities.h"
#include "core/Global.h"
#include "core/GrumpelMeter.h"
#include "engine/Saturating.h"
#include "engine/log/Log.h"

namespace game {

using engine::Log;

void PlaySession::Use(const GameData& data, const GameData::LevelInfo& level) {
    data_ = &data;
    level_ = &level;
}

void PlaySession::Begin() {
    ResetStreak();  // a streak the last level was won on does not run into this one
    throwTally = {};
}

GameState PlaySession::Pause() {
    const GameState before = gameState;
    if (before == GameState::STATE_GAMEPLAY) gameState = GameState::STATE_PAUSED;
    return before;
}

void PlaySession::ResetStreak() {
    StreakCounter = 0;
    playerCurrentStreakValue = 0;
    playerCurrentBurpValue = 0;
    isAutoStreak = false;
}

void PlaySession::EndStreak() {
    playerCurrentStreakValue = 0;
    StreakCounter = 0;
    isAutoStreak = false;  // back at step 0: no streak left to end by a miss
    streakEnded.Raise();
}

// --- throw results --------------------------------------------------------------------------------------

void PlaySession::Eat(const GameData::FoodItem* foodItem) {
    throwTally.eaten += 1;
    if (data_->streak.empty()) {
        Log::Error("AteFoodItem: the design data has no streak steps");
        return;
    }
    const int lastStep = static_cast<int>(data_->streak.size()) - 1;
    const GameData::Streak* entry = &data_->streak[std::min(StreakCounter, lastStep)];
    const int points = engine::SaturatingMul(foodItem ? foodItem->Points : 0, entry->Multiplier);
    const int total = engine::SaturatingAdd(currentPlayerLevelInfo.Scores, points);
    scoreChanged.Raise(points, total);
    if (GrumpelMeter* meter = this->meter()) meter->OnThrow(true);
    currentPlayerLevelInfo.Scores = total;
    playerCurrentStreakValue += 1;
    playerCurrentBurpValue += 1;
    if (playerCurrentBurpValue % 3 == 0 && SoundManager::instance)
        SoundManager::instance->PlayContetmentBurpSound();
    if (playerCurrentStreakValue == entry->Counter) {
        Log::Debug("playerCurrentStreakValue...{}", playerCurrentStreakValue);
        if (StreakCounter < lastStep) entry = &data_->streak[++StreakCounter];
        isAutoStreak = true;
        if (SoundManager::instance) SoundManager::instance->PlayStreakStartSound();
        streakStep.Raise(StreakCounter, entry->Multiplier, true);
    }
    DecideLevelComplete();
}

void PlaySession::Miss() {
    throwTally.missed += 1;
    playerCurrentStreakValue = 0;
    playerCurrentBurpValue = 0;
    if (gameState == GameState::STATE_GAMEPLAY) {
        if (SoundManager::instance) SoundManager::instance->PlayMissFoodSound();
        currentPlayerLevelInfo.Scores = std::max(currentPlayerLevelInfo.Scores, 0);
        if (GrumpelMeter* meter = this->meter()) meter->OnThrow(false);
    }
    // A step reached by hits ends with the first miss; one granted by the streak ability survives it.
    if (isAutoStreak) EndStreak();
}

// --- the level's end ------------------------------------------------------------------------------------

void PlaySession::DecideLevelComplete() {
    // A level ends once: a second item eaten in the finishing physics step, or one eaten after a loss in the
    // same step, must not complete (and pay for) it again.
    if (gameState != GameState::STATE_GAMEPLAY) return;
    if (static_cast<std::int64_t>(currentPlayerLevelInfo.Scores) < level_->TargetScore) return;
    gameState = GameState::LEVEL_COMPLETE;
    EndAbility();
    ResetStreak();
    GrumpelMeter* meter = this->meter();
    PlayerLevel& record = currentPlayerLevelInfo;
    LevelResult result;
    result.levelKey = level_->Key;
    result.score = record.Scores;
    result.stars = StarCalculation(meter ? meter->percentage : 0.0f);
    result.newBest = record.Scores > record.BestScore;
    if (result.newBest) record.BestScore = record.Scores;
    result.bestScore = record.BestScore;
    {
        // Everything the win changes in the progress file goes out in one save: a crash keeps all or none,
        // and the running total is saved with the records it counts.
        Global::SaveScope oneSave;
        Global::SetPlayerBooster(
            {Global::Coins, engine::SaturatingAdd(Global::GetPlayerBooster(Global::Coins), record.Scores)});
        record.Stars = result.stars;
        Global::SetPlayerLevel(record, true);
        Global::SetUnlockNextLevel(record);
        GrantAbility(level_->AbilityUnlocked);
        Global::AddToRunningTotal(record.Scores);
    }
    result.saved = !Global::HasUnsavedProgress();
    // The "Score" preference mirrors the saved total only.
    if (result.saved) Global::MirrorRunningTotal();
    result.runningTotal = Global::GetRunningTotal();
    levelWon.Raise(result);
}

void PlaySession::GrantAbility(const std::string& unlocked) {
    if (unlocked == "NA") return;
    const auto tilde = unlocked.find('~');
    if (tilde == std::string::npos) {
        Log::Error("The level's unlocked ability '{}' is not a key and a count joined by '~'", unlocked);
        return;
    }
    const std::string key = unlocked.substr(0, tilde);
    const std::string countText = unlocked.substr(tilde + 1);
    Log::Debug("{}    {}", key, countText);
    int count = 0;
    const char* end = countText.data() + countText.size();
    if (auto [ptr, error] = std::from_chars(countText.data(), end, count); error != std::errc() || ptr != end)
        count = 0;
    if (Global::GetPlayerBooster(key) == -1) Global::SetPlayerBooster({key, count});
}

int PlaySession::StarCalculation(float percent) const {
    const int p = static_cast<int>(percent);
    for (const auto& band : data_->NoOfStars)
        if (band.From <= p && p <= band.To) return band.Key;
    Log::Error("StarCalculation: no star band holds {} percent; the level earns no stars", p);
    return 0;
}

void PlaySession::ValidateGrumpelLevel(float remainingTime) {
    if (gameState != GameState::STATE_GAMEPLAY) return;  // the level already ended
    const auto& rules = data_->GrumpelMeterCalculatorRules;
    const auto red =
        std::find_if(rules.begin(), rules.end(), [](const auto& rule) { return rule.Key == Global::Red; });
    if (red == rules.end()) {
        Log::Error("ValidateGrumpelLevel: the design data has no '{}' meter rule", Global::Red);
        return;
    }
    if (remainingTime >= red->From) return;
    gameState = GameState::STATE_OVER;
    EndAbility();
    levelLost.Raise();
}

// --- abilities -------------------------------------------------------------------------------------------

void PlaySession::ActivateAbility(const std::string& key) {
    Log::Info("ActivateAbility...{}", key);
    const GameData::Ability* record = data_->FindAbility(key);
    if (!record) {
        Log::Error("ActivateAbility: no ability '{}' in the design data", key);
        return;
    }
    activeAbility = *record;
    activeAbility->Setup();
    const AbilityRecord* starts = StartingRecord(*activeAbility);
    // Some run a time of their own whatever the design data says (the HUD's bar is drawn for it).
    if (starts && starts->seconds > 0) activeAbility->remainingTime = starts->seconds;
    if (starts && starts->boostsStreak) {
        Log::Info("StreakCounter...{}", StreakCounter);
        // Only from the first step: a streak earned by hits keeps its step and its count.
        if (StreakCounter == 0 && data_->streak.size() >= 3) {
            StreakCounter = 2;
            isAutoStreak = false;  // the boost's step survives misses
            if (SoundManager::instance) SoundManager::instance->PlayStreakStartSound();
            streakStep.Raise(StreakCounter, data_->streak[2].Multiplier, false);
            playerCurrentStreakValue = 10;
        }
    }
    abilityStarted.Raise(*activeAbility);
}

bool PlaySession::UseAbility(const std::string& key) {
    if (Global::GetPlayerBooster(key) < 1) {
        EndAbility();
        return false;
    }
    ActivateAbility(key);
    Global::SetPlayerBooster({key, Global::GetPlayerBooster(key) - 1});
    return true;
}

void PlaySession::EndAbility() {
    const bool running = activeAbility.has_value();
    activeAbility.reset();
    if (running) abilityEnded.Raise();
    if (StreakCounter > 0) EndStreak();
}

void PlaySession::TickAbility(float seconds) {
    if (gameState != GameState::STATE_GAMEPLAY || !activeAbility || activeAbility->Duration <= 0) return;
    activeAbility->remainingTime -= seconds;
    if (activeAbility->remainingTime <= 0) EndAbility();
}

}  // namespace game
