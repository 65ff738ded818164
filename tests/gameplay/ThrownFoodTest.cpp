#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "engine/gfx/Material.h"
#include "support/PlayFixture.h"

namespace {

using engine::Vec3;
using testing_support::PlayFixture;

class ThrownFood : public PlayFixture {
  protected:
    engine::Material& face() { return *character().faceMaterialRender->material(); }
};

TEST_F(ThrownFood, EachOfTheSevenThrowsReachesTheMouthAtItsStandingPosition) {
    Play(1);
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(testing::Message() << "target " << index << ", character at " << index + 1);
        const long long before = manager().currentPlayerLevelInfo.Scores;
        const int eaten = tally().eaten;
        StandAt(index + 1);
        ThrowAt(index);
        ASSERT_EQ(game::ThrowMechanism::targetIndex, index);
        auto thrown = thrower().FoodItemsList.back();
        ASSERT_TRUE(Settle());
        harness.Step(30);
        EXPECT_FALSE(thrown) << "eaten food is gone at once";
        EXPECT_EQ(tally().eaten, eaten + 1);
        EXPECT_EQ(tally().missed, 0);
        EXPECT_GT(manager().currentPlayerLevelInfo.Scores, before);
        manager().Restart();  // back at position 4 before the character's first walk
        harness.Step();
    }
}

TEST_F(ThrownFood, ALandedThrowIsOneMissAndTheFaceIsAngryForHalfASecond) {
    Play(1);
    ThrowAt(0);  // the character stands at 4: this lands on the lawn
    auto thrown = thrower().FoodItemsList.back();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(thrown);
    auto& item = *thrown->GetComponent<game::ThrowableItem>();
    EXPECT_TRUE(item.hit);
    EXPECT_EQ(tally().missed, 1);
    EXPECT_EQ(face().mainTexture, character().angryFace);
    EXPECT_NEAR(face().color().g, 0.47f, 1e-6f);
    const double missedAt = engine::Time::time();
    ASSERT_TRUE(harness.StepUntil([&] { return face().color().g == 1.0f; }, 120));
    EXPECT_NEAR(engine::Time::time() - missedAt, 0.5, 1.5 / 60);
    EXPECT_EQ(face().mainTexture, character().naturel);

    // It lies still; knocking it about and dropping it again counts nothing more.
    item.rigidbody->SetVelocity({0, 3, 0});
    harness.AdvanceGameSeconds(1.0);
    EXPECT_EQ(tally().missed, 1);
    EXPECT_EQ(tally().eaten, 0);
}

TEST_F(ThrownFood, TwoThrowsInFlightKeepTheMouthOpenUntilTheSecondOutcome) {
    Play(1);
    ThrowAt(3);
    ThrowAt(0);  // thrown before the first lands: a miss on the lawn
    ASSERT_EQ(tally().throws, 2);
    ASSERT_TRUE(harness.StepUntil([&] { return character().MouthOpenCounter == 2; }, 60));
    ASSERT_TRUE(harness.StepUntil([&] { return tally().eaten == 1; }, 120));
    harness.Step(2);
    EXPECT_EQ(character().MouthOpenCounter, 1);
    EXPECT_EQ(face().mainTexture, character().openMouth) << "still waiting for the second throw";
    ASSERT_TRUE(harness.StepUntil([&] { return tally().missed == 1; }, 120));
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.55));
    EXPECT_EQ(character().MouthOpenCounter, 0);
    EXPECT_EQ(face().mainTexture, character().naturel);
}

TEST_F(ThrownFood, AThrownItemIsGoneEightGameSecondsAfterTheThrow) {
    Play(1);
    ThrowAt(6);
    auto thrown = thrower().FoodItemsList.back();
    const double thrownAt = engine::Time::time();
    ASSERT_TRUE(harness.StepUntil([&] { return !thrown; }, 1000));
    EXPECT_NEAR(engine::Time::time() - thrownAt, 8.0, 1.5 / 60);
    // The pause stops the clock of the next one.
    ThrowAt(6);
    auto paused = thrower().FoodItemsList.back();
    engine::Time::SetTimeScale(0);
    harness.Step(600);
    EXPECT_TRUE(paused);
    engine::Time::SetTimeScale(1);
    harness.AdvanceGameSeconds(8.1);
    EXPECT_FALSE(paused);
}

TEST_F(ThrownFood, AMissSoundsTwiceInItsFrameAndEndsAnEarnedStreak) {
    Play(1);
    auto& sounds = *game::SoundManager::instance;
    manager().isAutoStreak = true;
    manager().StreakCounter = 2;
    manager().playerCurrentStreakValue = 6;
    ThrowAt(0);
    auto thrown = thrower().FoodItemsList.back();
    const auto missPlays = sounds.FoodSource->history().size();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(tally().missed, 1);
    EXPECT_EQ(manager().StreakCounter, 0);
    EXPECT_EQ(manager().playerCurrentStreakValue, 0);
    EXPECT_FALSE(manager().isAutoStreak);
    EXPECT_FALSE(thrown->GetComponent<game::ThrowableItem>()->FireEffect->activeSelf());
    EXPECT_EQ(sounds.FoodSource->history().size() - missPlays, 2u)
        << "the game's miss cue and the food's own";
    EXPECT_EQ(sounds.loseGameSource->history().size(), 1u);
}

TEST_F(ThrownFood, TheMagnetDrawsWideThrowsIntoTheMouth) {
    Play(1);
    manager().ActivateAbility("VaccumInhaler");
    for (int index : {2, 4, 1, 5}) {
        ThrowAt(index);
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(tally().throws, 4);
    EXPECT_EQ(tally().eaten, 4);
}

TEST_F(ThrownFood, AHeadHitBouncesAndTheNextContactDecides) {
    Play(1);
    // Aim at the crown: the target a hand above the mouth.
    auto& head = *character().PossibleHeadPositions[3];
    head.SetPosition(head.position() + Vec3(0, 0.45f, 0.3f));
    ThrowAt(3);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(harness.Logged("OnCollisionEnter... head "));
    EXPECT_EQ(tally().eaten + tally().missed, 1) << "the bounce alone settles nothing";
}

}  // namespace
