#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/GameData.h"
#include "core/GameState.h"
#include "core/PlayerAttribute.h"
#include "engine/object/Signal.h"

namespace game {

class GrumpelMeter;

/// The level being played: its score, streak, ability in force and result, and the saving of a won level.
/// It decides; the screens, the play field and the services hear of it through its events and show it.
///
/// Events, each raised synchronously (see engine::Signal for the order of listeners and re-entrancy):
/// - `scoreChanged(points, total)`: an item was eaten. Raised before the meter hears of the item and before
///   the level's record holds `total` (the meter may end the level in between; the total still counts).
/// - `streakStep(step, multiplier, byHits)`: a streak step was reached, by hits or granted by the streak
///   ability; after `scoreChanged` of the item that reached it.
/// - `streakEnded()`: the streak is back at its first step (a miss ended a streak earned by hits, or the
///   ability in force ended).
/// - `abilityStarted(ability)`: after the ability is in force (and, for the streak boost, after its
///   `streakStep`).
/// - `abilityEnded()`: the ability in force is over (its time ran out, the player ended it, or the level
///   ended: then before `levelWon` or `levelLost`); followed by `streakEnded` when a streak was running.
/// - `levelWon(result)`: the score reached the target. Raised once per level, after the progress (record,
///   stars, coins, unlock, granted ability, running total) went out in one save; `result.saved` tells
///   whether that save succeeded. Nothing outside the progress file may count the level before it has.
/// - `levelLost()`: the meter fell below its red limit. Raised once per level.
class PlaySession {
  public:
    /// What a won level came to.
    struct LevelResult {
        int levelKey = 0;
        int score = 0;
        int bestScore = 0;
        int stars = 0;
        bool newBest = false;
        /// The save that carried it succeeded; a failed one is retried at the next change and at quit.
        bool saved = false;
        int runningTotal = 0;
    };

    // The state, under the names the rest of the game knows it by (GameManager shows each of them).
    GameState gameState = GameState::MAIN_MENU;
    /// Working copy of the level's progress record; `Scores` is the level's score while it is played.
    PlayerLevel currentPlayerLevelInfo;
    int StreakCounter = 0;             // index of the current streak step; 0: no streak
    int playerCurrentStreakValue = 0;  // items eaten since the last miss or reset
    int playerCurrentBurpValue = 0;
    bool isAutoStreak = false;  // the current step was reached by hits (a miss ends it)
    std::optional<GameData::Ability> activeAbility;
    /// What became of the throws of the level being played (for the autoplay report and the HUD).
    struct ThrowTally {
        int throws = 0, eaten = 0, missed = 0;
        int taken = 0;  // caught in flight or eaten from the ground by animals
    } throwTally;

    engine::Signal<int, int> scoreChanged;
    engine::Signal<int, int, bool> streakStep;
    engine::Signal<> streakEnded;
    engine::Signal<const GameData::Ability&> abilityStarted;
    engine::Signal<> abilityEnded;
    engine::Signal<const LevelResult&> levelWon;
    engine::Signal<> levelLost;

    /// The design data and the level's record in it, both read as they stand at each call.
    void Use(const GameData& data, const GameData::LevelInfo& level);
    /// Where the level's meter is found (the HUD's gauge; none between levels).
    void UseMeter(std::function<GrumpelMeter*()> meter) { meter_ = std::move(meter); }
    GrumpelMeter* meter() const { return meter_ ? meter_() : nullptr; }

    /// A level starts: no streak, no burp count, no throws.
    void Begin();
    /// An item left the hand.
    void CountThrow() { throwTally.throws += 1; }
    /// An animal caught an item in flight or ate it from the ground.
    void CountTaken() { throwTally.taken += 1; }

    // The screens tell the state they put the game in.
    /// The pause card goes up: play (if running) stops. Returns the state it left.
    GameState Pause();
    /// Play goes on from the pause card.
    void Resume() { gameState = GameState::STATE_GAMEPLAY; }
    /// A card closed: back to the state it left.
    void ReturnTo(GameState state) { gameState = state; }
    /// A menu (main menu, level selection) replaced every panel.
    void ShowingMenu(GameState menu) { gameState = menu; }
    /// Back to the first streak step with no consecutive hits.
    void ResetStreak();
    /// The streak ends at once (a miss after a streak earned by hits, or an ability's end): `streakEnded`.
    void EndStreak();

    /// An item reached the mouth (null: a food without a record, worth nothing).
    void Eat(const GameData::FoodItem* foodItem);
    /// An item landed without being eaten; it ends a streak earned by hits.
    void Miss();
    /// Completes the level once the score reaches its target.
    void DecideLevelComplete();
    /// Loses the level when the meter's value is below the red limit.
    void ValidateGrumpelLevel(float remainingTime);
    /// Stars for a meter percentage: the band holding its whole part; 0 (and an error line) for none.
    int StarCalculation(float percent) const;

    void ActivateAbility(const std::string& key);
    /// The player chose `key` in the dock: with one of it in the boosters, one is used and it starts;
    /// without, the ability in force and a running streak end. Returns whether one was used.
    bool UseAbility(const std::string& key);
    /// Ends the ability in force, if any (`abilityEnded`), and a running streak with it (`streakEnded`).
    void EndAbility();
    /// Counts the ability in force down by `seconds` of play; it ends at 0.
    void TickAbility(float seconds);

  private:
    /// A completed level's ability ("Key~Count"): the count for an ability still locked.
    void GrantAbility(const std::string& unlocked);

    const GameData* data_ = nullptr;
    const GameData::LevelInfo* level_ = nullptr;
    std::function<GrumpelMeter*()> meter_;
};

}  // namespace game
