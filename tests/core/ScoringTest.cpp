/*
 * Checks what eaten and missed food does to points, streaks, the meter, stars, stored progress and
 * sounds. Many tests call AteFoodItem and MissedFoodItem on the manager directly, which leaves out
 * the flight of the food; ThrowAt and Settle are used where a real hit or miss matters. Targets,
 * streak steps and meter rates are usually overwritten after Play, so the sums do not hang on the
 * packed data. Frames pass only when the harness advances them, which lets a test look between a
 * change and its drawing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "audio/SoundManager.h"
#include "core/Global.h"
#include "core/GrumpelMeter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/Utils.h"
#include "support/PlayFixture.h"
#include "ui/GameOverUIPanel.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/ShopUIPanel.h"

namespace {

using game::GameData;
using game::GameState;
using game::Global;

// The accessors dereference live objects, so they are usable only while those exist: a won level
// removes the HUD, and a lost one clears the pointer to the meter.
class Scoring : public testing_support::PlayFixture {
  protected:
    game::GrumpelMeter& meter() { return *game::UIManager::instance->grumpelMeter; }
    game::GamePlayUIPanel& hud() { return *game::GamePlayUIPanel::instance; }
    int score() { return manager().currentPlayerLevelInfo.Scores; }

    /// Eats `n` items worth `points` each, as the thrown food reports them; returns each item's points.
    std::vector<int> Eat(int n, int points = 10) {
        GameData::FoodItem food;
        food.Key = "Apple";
        food.Points = points;
        std::vector<int> gained;
        for (int i = 0; i < n; ++i) {
            // The difference in the level's score around each call includes the multiplier, so a
            // 10-point item eaten at 2X is returned as 20.
            const int before = score();
            manager().AteFoodItem(&food);
            gained.push_back(score() - before);
        }
        return gained;
    }

    // Reads the file anew on each call; one that cannot be opened gives an empty string, in which
    // the searches find nothing.
    std::string PlayerDataFile() {
        std::ifstream in(Global::PlayerDataFilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(Scoring, EachStreakStepMultipliesFromTheItemAfterTheOneThatReachedIt) {
    Play(1);
    // Each pair is the hit count at which the step is completed and the multiplier while it runs:
    // single up to the 3rd hit, double up to the 6th, then triple.
    manager().gameData.streak = {{3, 1}, {6, 2}, {10, 3}};
    // The item that completes a step is still paid at the old rate: the 3rd gives 10 and the 4th
    // 20, the 6th gives 20 and the 7th 30. The 10th hit finds no further step, so the multiplier
    // stays at 3.
    EXPECT_EQ(Eat(11), (std::vector<int>{10, 10, 10, 20, 20, 20, 30, 30, 30, 30, 30}));
    EXPECT_EQ(manager().StreakCounter, 2) << "the last step holds";
    EXPECT_TRUE(manager().isAutoStreak);
    EXPECT_TRUE(hud().isStreakEnabled);
    EXPECT_EQ(hud().StreakMuliplierText->text(), "3X");
    EXPECT_TRUE(harness.Logged("playerCurrentStreakValue...10"));
    EXPECT_EQ(hud().AbilityItemImg->sprite()->name, Global::StreakMultiplier);
    ASSERT_TRUE(hud().StreakIconText->gameObject().activeSelf());
    EXPECT_EQ(hud().StreakIconText->text(), "3X") << "the icon tells the running multiplier";
    EXPECT_EQ(game::SoundManager::instance->throwFoodSource->PlayCount("StreakStart"), 3)
        << "at the 3rd, 6th and 10th hit";
}

TEST_F(Scoring, TheBurpComesWithEveryThirdItemInARowAndCountsAgainAfterAMiss) {
    Play(1);
    auto& cues = *game::SoundManager::instance->throwFoodSource;
    auto burpsAfter = [&](int items) {
        // Clears only the sound history. The manager's own count runs on between batches, which is
        // why 2 items and then 1 more give a burp.
        cues.ClearHistory();
        Eat(items);
        return cues.PlayCount("Burp");
    };
    EXPECT_EQ(burpsAfter(2), 0);
    EXPECT_EQ(burpsAfter(1), 1);
    EXPECT_EQ(burpsAfter(6), 2);
    manager().MissedFoodItem(nullptr);
    EXPECT_EQ(burpsAfter(2), 0) << "a miss starts the count again";
    EXPECT_EQ(burpsAfter(1), 1);
}

// The same miss is thrown twice. Only the origin of the streak differs, hits first and then the
// ability, and that alone must decide whether it ends.
TEST_F(Scoring, AMissEndsAStreakEarnedByHitsButNotTheStreakAbility) {
    Play(1);
    SetMovements("4");
    for (int i = 0; i < 3; ++i) {
        ThrowAt(3);
        ASSERT_TRUE(Settle());
    }
    ASSERT_EQ(tally().eaten, 3);
    ASSERT_EQ(manager().StreakCounter, 1);
    const int scored = score();
    ThrowAt(0);  // wide of the character at the middle
    ASSERT_TRUE(Settle());
    ASSERT_EQ(tally().missed, 1);
    EXPECT_EQ(manager().StreakCounter, 0);
    EXPECT_FALSE(hud().StreakMuliplierText->gameObject().activeSelf());
    EXPECT_FALSE(hud().StreakIconText->gameObject().activeSelf());
    EXPECT_EQ(score(), scored) << "a miss costs nothing";

    // With no streak running, the ability goes straight to the third step, index 2.
    manager().ActivateAbility(Global::StreakMultiplier);
    ASSERT_EQ(manager().StreakCounter, 2);
    ThrowAt(0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(manager().StreakCounter, 2) << "the ability's streak survives a miss";
    EXPECT_TRUE(hud().StreakMuliplierText->gameObject().activeSelf());
}

// The boost jumps to the third step only from the first: during a streak earned by hits it keeps that
// streak's step and its count of hits, and the next step comes when the hits reach it.
TEST_F(Scoring, TheStreakBoostDuringAStreakEarnedByHitsKeepsItsStepAndCount) {
    Play(1);
    manager().gameData.streak = {{3, 1}, {6, 2}, {10, 3}};
    // The third hit moves on to step index 1 and the fourth only adds to the count, so the boost
    // arrives at step 1 with 4 hits.
    Eat(4);
    ASSERT_EQ(manager().StreakCounter, 1);
    manager().ActivateAbility(Global::StreakMultiplier);
    EXPECT_EQ(manager().StreakCounter, 1);
    EXPECT_EQ(manager().playerCurrentStreakValue, 4);
    EXPECT_TRUE(manager().isAutoStreak) << "still a streak a miss ends";
    EXPECT_EQ(hud().StreakMuliplierText->text(), "2X");
    // These are hits 5, 6 and 7. The 6th completes the step but is itself still paid double; the
    // 7th is the first at 3X.
    EXPECT_EQ(Eat(3), (std::vector<int>{20, 20, 30})) << "the 6th hit reaches the third step";
}

// The shop sells the streak ability as "Doubler", "x2 points": with the packed design data it doubles.
TEST_F(Scoring, TheStreakAbilityDoublesAsTheShopPromises) {
    // No streak table is set here, unlike in the neighbouring tests, because the packed data's own
    // third step is what has to be 2X.
    Play(1);
    const auto* promise = game::ShopUIPanel::DescriptionFor("Streak Multiplier");
    ASSERT_TRUE(promise);
    ASSERT_NE(std::string(promise->text).find("x2 points"), std::string::npos);
    manager().ActivateAbility(Global::StreakMultiplier);
    ASSERT_EQ(manager().StreakCounter, 2);
    EXPECT_EQ(hud().StreakMuliplierText->text(), "2X");
    // The ability pays from the very next item, with no hits needed first.
    EXPECT_EQ(Eat(2), (std::vector<int>{20, 20}));
}

TEST_F(Scoring, AStreakTheLastLevelWasWonOnDoesNotCutTheNextLevelsBoostShort) {
    Play(1, false);
    manager().currentLevelInfo.TargetScore = 30;
    Eat(3);  // the third hit reaches a step and wins
    ASSERT_TRUE(game::LevelCompleteUIPanel::instance);
    EXPECT_EQ(manager().StreakCounter, 0);
    EXPECT_FALSE(manager().isAutoStreak) << "the level's end resets the whole streak";

    // Planted in the session by hand, since the reset just checked leaves nothing over; the start
    // of the next level must clear it too.
    manager().session.isAutoStreak = true;  // as a finished level could leave it before
    ASSERT_TRUE(harness.PressButton("Next"));
    ASSERT_TRUE(harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 30));
    EXPECT_FALSE(manager().isAutoStreak) << "a level starts without a streak";
    // The new level has its own currentLevelInfo, so its rules are set again: no drain and an
    // unreachable target, so that neither ends the level during the throw.
    manager().currentLevelInfo.GMDeductionPerSecond = 0;
    manager().currentLevelInfo.TargetScore = 1'000'000'000;
    SetMovements("4");
    harness.Step();
    Global::SetPlayerBooster({Global::StreakMultiplier, 1});
    manager().ActivateAbility(Global::StreakMultiplier);
    ThrowAt(0);  // wide of the character at the middle
    ASSERT_TRUE(Settle());
    ASSERT_EQ(tally().missed, 1);
    EXPECT_EQ(manager().StreakCounter, 2) << "the boost holds through a miss";
    EXPECT_TRUE(hud().StreakMuliplierText->gameObject().activeSelf());
    EXPECT_TRUE(manager().activeAbility);
}

// Follows one win through everything it pays and stores. The late item checks that each of these
// happens once, not once per item after the target.
TEST_F(Scoring, ReachingTheTargetExactlyCompletesTheLevelOnceAndStoresItsProgress) {
    Play(1, false);
    // The name of the ability and the count to grant, separated by "~".
    manager().currentLevelInfo.AbilityUnlocked = "VaccumInhaler~2";
    // The starting values are read before any item is eaten, so the checks measure what this level
    // added.
    const int coins = Global::GetPlayerBooster(Global::Coins);
    const int ends = game::Utils::gamePlayCount;
    manager().currentLevelInfo.TargetScore = 30;
    Eat(2);
    EXPECT_EQ(manager().gameState, GameState::STATE_GAMEPLAY) << "20 of 30";
    Eat(1);  // 30: exactly the target
    EXPECT_EQ(manager().gameState, GameState::STATE_OVER);
    ASSERT_TRUE(game::LevelCompleteUIPanel::instance);
    EXPECT_FALSE(game::GamePlayUIPanel::instance) << "the HUD goes";
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The level is already over and time is stopped, so this item must neither pay again nor bring
    // food back on screen.
    Eat(1);  // another item landing in the same physics step
    harness.Step();
    EXPECT_FALSE(thrower().CurrentFoodItem) << "no food shows under the card";
    EXPECT_EQ(Global::GetPlayerBooster(Global::Coins), coins + 30) << "paid once";
    EXPECT_EQ(game::Utils::gamePlayCount, ends + 1) << "counted once towards the interstitial";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Score"), 30);
    harness.Step();
    EXPECT_TRUE(harness.Logged("Submitted Score")) << "the total went to the board";
    EXPECT_EQ(Global::GetPlayerBooster("VaccumInhaler"), 2) << "granted: it was locked";
    EXPECT_TRUE(harness.Logged("VaccumInhaler    2"));

    const game::PlayerLevel& stored = *Global::GetPlayerLevel(1);
    EXPECT_EQ(stored.Scores, 30);
    EXPECT_EQ(stored.BestScore, 30);
    EXPECT_GT(stored.Stars, 0);
    EXPECT_TRUE(Global::GetPlayerLevel(2)->Unlocked);
    const std::string file = PlayerDataFile();
    // The fragment relies on the keys being written in alphabetical order, as nlohmann::json's
    // default object type does.
    EXPECT_NE(file.find("\"LevelID\":2,\"Scores\":0,\"Stars\":0,\"Unlocked\":true"), std::string::npos)
        << file;
    EXPECT_NE(file.find("\"Coins\":" + std::to_string(coins + 30)), std::string::npos) << file;
}

TEST_F(Scoring, ACompletedLevelEndsTheRunningAbilityAndTheStreakAndAStartResetsTheCounters) {
    Play(1, false);
    // Three items make 30 and reach a streak step; the fourth then wins with both the streak and
    // the ability still running, so the end has two things to clear.
    manager().currentLevelInfo.TargetScore = 40;
    manager().ActivateAbility("FreezMove");
    Eat(3);
    ASSERT_EQ(manager().StreakCounter, 1);
    Eat(1);
    ASSERT_TRUE(game::LevelCompleteUIPanel::instance);
    EXPECT_FALSE(manager().activeAbility);
    EXPECT_FALSE(character().freezEffect->activeSelf());
    // Compared as vectors, so one failure shows all three counters together.
    EXPECT_EQ(std::vector<int>({manager().StreakCounter, manager().playerCurrentStreakValue,
                                manager().playerCurrentBurpValue}),
              std::vector<int>({0, 0, 0}));

    // Counters left over by any way out of a level start from zero in the next.
    manager().session.StreakCounter = 1;
    manager().session.playerCurrentStreakValue = 4;
    manager().session.playerCurrentBurpValue = 4;
    ASSERT_TRUE(harness.PressButton("Restart"));
    ASSERT_TRUE(harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 30));
    EXPECT_EQ(std::vector<int>({manager().StreakCounter, manager().playerCurrentStreakValue,
                                manager().playerCurrentBurpValue}),
              std::vector<int>({0, 0, 0}));
}

// Checks the order of the sounds as well as the clips: where two share a source the later one is
// heard, and a Stop must be the last action when an ability or level ends.
TEST_F(Scoring, EachMomentOfALevelSoundsItsCueOnItsSource) {
    Play(1);
    auto& sounds = *game::SoundManager::instance;
    const struct {
        const char* key;
        const char* clip;
    } abilities[] = {{"FreezMove", "Freeze"}, {"VaccumInhaler", "Magnet"}, {"BullsEye", "BullsEye"}};
    for (const auto& a : abilities) {
        SCOPED_TRACE(a.key);
        sounds.SpecialAbiltiesSource->ClearHistory();
        manager().ActivateAbility(a.key);
        EXPECT_EQ(sounds.SpecialAbiltiesSource->playedClips(), std::vector<std::string>{a.clip});
        // Less than one frame is left, so a single step takes the ability through its normal
        // expiry.
        manager().session.activeAbility->remainingTime = 0.01f;  // runs out in the next frame
        harness.Step();
        ASSERT_FALSE(manager().activeAbility);
        ASSERT_FALSE(sounds.SpecialAbiltiesSource->history().empty());
        EXPECT_EQ(sounds.SpecialAbiltiesSource->history().back().action, engine::AudioSource::Action::Stop)
            << "its sound ends with it";
    }

    sounds.throwFoodSource->ClearHistory();
    Eat(3);  // the third is the third in a row (a burp) and reaches a streak step
    EXPECT_EQ(sounds.throwFoodSource->playedClips(), (std::vector<std::string>{"Burp", "StreakStart"}))
        << "the streak cue comes last, so it is the one heard";
    EXPECT_EQ(sounds.FoodSource->PlayCount("Eat"), 3);
    // The points sound comes with the arrival of the score text, not with the bite, so the texts
    // need time to travel.
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.6));
    EXPECT_EQ(sounds.getPointsSource->PlayCount("Points"), 3) << "one as each score text arrives";

    // Both ends of a level silence the food and ability sources.
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "completed" : "lost");
        if (!won) {
            ASSERT_TRUE(harness.PressButton("Restart"));
            ASSERT_TRUE(
                harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 30));
        }
        manager().ActivateAbility("FreezMove");
        Eat(1);
        sounds.GameOver->ClearHistory();
        if (won) {
            // The item above was worth at least 10, so with the target lowered the direct call
            // finds the level complete.
            manager().currentLevelInfo.TargetScore = 10;
            manager().DecideLevelComplete();
        } else {
            manager().EndGame();
        }
        // Fatal when empty, because calling back() on an empty history is undefined.
        ASSERT_FALSE(sounds.FoodSource->history().empty());
        ASSERT_FALSE(sounds.SpecialAbiltiesSource->history().empty());
        EXPECT_EQ(sounds.FoodSource->history().back().action, engine::AudioSource::Action::Stop);
        EXPECT_EQ(sounds.SpecialAbiltiesSource->history().back().action, engine::AudioSource::Action::Stop);
        if (won) {
            EXPECT_EQ(sounds.GameOver->playedClips(), std::vector<std::string>{"LevelComplete"});
        }
    }
}

// The limit is strict: exactly 50 percent is left alone, while 49.99 is set back to half of the
// total time.
TEST_F(Scoring, TheMeterResetActsOnlyBelowHalfAndShowsFromTheNextFrameOfPlay) {
    Play(1);
    const struct {
        float percentage;
        bool reset;
    } cases[] = {{50.0f, false}, {49.99f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percentage);
        // Set apart from the percentage on purpose: with 10 left and 50 percent shown nothing is
        // reset, so the decision rests on the percentage.
        meter().remainingTime = 10;
        meter().percentage = c.percentage;
        const float needle = meter().rectTransform->localEulerAngles().z;
        game::UIManager::instance->ResetGrumpelMeter();
        EXPECT_FLOAT_EQ(meter().remainingTime, c.reset ? meter().totalTime * 0.5f : 10);
        if (!c.reset) continue;
        EXPECT_EQ(meter().percentage, 0) << "set up, not yet redrawn";
        // The needle must still be where it was; the redraw belongs to the next frame, not to the
        // reset call.
        EXPECT_FLOAT_EQ(meter().rectTransform->localEulerAngles().z, needle);
        harness.Step();
        EXPECT_NEAR(meter().percentage, 50, 0.01);
        // Half of the 157-degree sweep is 78.5, and a clockwise turn reads as 360 - 78.5 = 281.5.
        EXPECT_NEAR(meter().rectTransform->localEulerAngles().z, 360 - 78.5, 0.1);
    }
}

TEST_F(Scoring, AWeakerReplayKeepsTheBestButStillPaysCoinsAndTheRunningTotal) {
    engine::PlayerPrefs::SetInt("Score", 1000);
    // A record that this replay cannot beat: 3 stars and 500 points against the 20 it will score.
    Global::SetPlayerLevel(game::PlayerLevel(1, true, 3, 500, 500), true);
    Play(1, false);
    manager().currentLevelInfo.TargetScore = 20;
    manager().currentLevelInfo.AbilityUnlocked = "FreezMove~3";
    // Zero means unlocked but used up, which differs from locked; only a locked ability receives
    // the level's grant.
    Global::SetPlayerBooster({"FreezMove", 0});
    const int coins = Global::GetPlayerBooster(Global::Coins);
    game::UIManager::instance->grumpelMeter->remainingTime = 21;  // stars from a nearly lost level
    Eat(2);
    ASSERT_TRUE(game::LevelCompleteUIPanel::instance);
    // The whole record stays, Scores included, while the coins and the running total still grow by
    // 20.
    EXPECT_EQ(*Global::GetPlayerLevel(1), game::PlayerLevel(1, true, 3, 500, 500));
    EXPECT_EQ(Global::GetPlayerBooster(Global::Coins), coins + 20);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Score"), 1020);
    EXPECT_EQ(Global::GetPlayerBooster("FreezMove"), 0) << "an unlocked ability keeps its count";
    EXPECT_EQ(game::LevelCompleteUIPanel::instance->BestScore->text(), "500 Pts");
    EXPECT_EQ(game::LevelCompleteUIPanel::instance->pointsAchieved->text(), "20 Pts");
}

TEST_F(Scoring, StarsComeFromTheBandHoldingTheWholePercentage) {
    Play(1);
    // The bands have whole-number ends, so 37.9 lies between 37 and 38. It counts as 37 and gives
    // 1 star, just as 69.99 counts as 69 and gives 2.
    manager().gameData.NoOfStars = {{1, 0, 37, 0}, {2, 38, 69, 0}, {3, 70, 100, 0}};
    const struct {
        float percent;
        int stars;
    } cases[] = {{0, 1}, {37.9f, 1}, {38.0f, 2}, {69.99f, 2}, {70, 3}, {100, 3}};
    for (const auto& c : cases) EXPECT_EQ(manager().StarCalculation(c.percent), c.stars) << c.percent;
    // Without the third band 85 percent belongs nowhere: the result is 0 stars and a log line, not
    // the nearest band.
    manager().gameData.NoOfStars.pop_back();
    EXPECT_EQ(manager().StarCalculation(85), 0);
    EXPECT_TRUE(harness.Logged("no star band holds 85 percent"));
}

TEST_F(Scoring, TheMeterAtTheRedLimitKeepsPlayingAndBelowItLosesAtOnce) {
    Play(1);
    manager().currentLevelInfo.GMDeductionPerThrow = 5;
    ThrowAt(0);  // an item in flight, which the loss must clear away
    // Two misses at 5 each: 25 to 20 stands exactly on the limit and play goes on, 20 to 15 falls
    // below it and loses.
    meter().remainingTime = 25;
    manager().MissedFoodItem(nullptr);
    EXPECT_FLOAT_EQ(meter().remainingTime, 20);
    EXPECT_EQ(manager().gameState, GameState::STATE_GAMEPLAY) << "exactly the red limit";
    manager().MissedFoodItem(nullptr);
    EXPECT_EQ(manager().gameState, GameState::STATE_OVER);
    EXPECT_TRUE(game::GameOverUIPanel::instance);
    EXPECT_TRUE(game::GamePlayUIPanel::instance) << "the HUD stays under the game-over panel";
    // The item thrown at the start was still in flight and has to be gone once the level is lost.
    EXPECT_TRUE(thrower().FoodItemsList.empty());
    EXPECT_EQ(game::SoundManager::instance->GameOver->PlayCount("GameOver"), 1);
    EXPECT_FALSE(game::UIManager::instance->grumpelMeter);
}

TEST_F(Scoring, AnEatenItemThatLeavesTheMeterBelowTheLimitLosesEvenAtTheTarget) {
    Play(1, false);
    manager().currentLevelInfo.TargetScore = 10;
    meter().remainingTime = 5;  // +10 still leaves it under 20
    // The same item reaches the target of 10 and leaves the meter at 15, so the loss has to take
    // precedence over the win.
    Eat(1);
    EXPECT_TRUE(game::GameOverUIPanel::instance);
    EXPECT_FALSE(game::LevelCompleteUIPanel::instance) << "a lost level is not also won";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Score"), 0);
}

// Covers the drain over time, the pause, and the cap when food is eaten.
TEST_F(Scoring, TheMeterDrainsInPlayOnlyAndTurnsItsNeedleWithTheMood) {
    Play(1, false);
    meter().remainingTime = 50;
    manager().currentLevelInfo.GMDeductionPerSecond = 2;
    ASSERT_TRUE(harness.AdvanceGameSeconds(1));
    // 50 less 2 per second over one second is 48. The capacity is 100, so the percentage is 48
    // too, and the needle turns 157 × 0.48 = 75.36 degrees.
    EXPECT_NEAR(meter().remainingTime, 48, 0.05);
    EXPECT_NEAR(meter().percentage, 48, 0.05);
    EXPECT_NEAR(meter().targetRot, 157 * 0.48, 0.1);
    EXPECT_NEAR(meter().rectTransform->localEulerAngles().z, 360 - 157 * 0.48, 0.1) << "clockwise on screen";

    ASSERT_TRUE(harness.PressButton("Pause"));
    const float paused = meter().remainingTime;
    // Sixty frames pass while paused, so an unchanged meter means that the drain stopped, not that
    // no frame ran.
    harness.Step(60);
    EXPECT_FLOAT_EQ(meter().remainingTime, paused);
    ASSERT_TRUE(harness.PressButton("Resume"));
    harness.Step(30);
    EXPECT_LT(meter().remainingTime, paused);

    // Without drain the cap can be compared exactly.
    manager().currentLevelInfo.GMDeductionPerSecond = 0;
    // Starts half an addition below 100, so the item would overshoot by the other half if it were
    // not capped.
    meter().remainingTime = 100 - manager().currentLevelInfo.GMAdditionPerThrow / 2;
    Eat(1);
    EXPECT_FLOAT_EQ(meter().remainingTime, 100) << "capped at capacity";
    // No frame has run since the item, so eating updates the percentage and the needle's target at
    // once.
    EXPECT_FLOAT_EQ(meter().percentage, 100);
    EXPECT_FLOAT_EQ(meter().targetRot, 157);
}

}  // namespace
