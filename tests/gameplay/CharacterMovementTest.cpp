#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/GameDataCheck.h"
#include "engine/gfx/Material.h"
#include "engine/prefs/Paths.h"
#include "support/PlayFixture.h"

namespace {

using engine::Vec3;
using testing_support::PlayFixture;

class CharacterMovement : public PlayFixture {
  protected:
    // The standing position the character is at, or 0 between positions.
    int StandingPosition() {
        // Only x and z are compared, since the head points differ in height from the character's
        // own origin. A match within 1e-3 at index 3 returns 4, which leaves 0 free to mean
        // "between spots".
        const Vec3 at = character().transform().position();
        for (int i = 0; i < 7; ++i) {
            const Vec3 head = character().PossibleHeadPositions[i]->position();
            if (glm::length(engine::Vec2(head.x - at.x, head.z - at.z)) < 1e-3f) return i + 1;
        }
        return 0;
    }

    // Positions the character comes to rest at over `seconds`, each once per visit.
    std::vector<int> Visits(double seconds) {
        std::vector<int> visits;
        const double end = engine::Time::time() + seconds;
        while (engine::Time::time() < end) {
            harness.Step();
            const int at = StandingPosition();
            // Frames between spots give 0 and are skipped, so resting at 4 for many frames adds a
            // single 4. Leaving a spot and coming back without resting on another one adds nothing
            // either.
            if (at && (visits.empty() || visits.back() != at)) visits.push_back(at);
        }
        return visits;
    }
};

TEST_F(CharacterMovement, WalksBetweenTheLevelsPositionsNeverDrawingTheSameTwiceInARow) {
    Play(1);
    SetMovements("1,seven,7");
    character().InterTransitionTime = 0.5f;
    const std::vector<int> visits = Visits(60);
    ASSERT_GE(visits.size(), 4u);
    // The list does not contain 4, yet the first visit is 4, because the character begins there
    // before its first walk.
    EXPECT_EQ(visits[0], 4);
    // Walking 4 -> 1 passes 3 and 2, and 1 -> 7 passes every spot: keep the ends of each walk.
    std::vector<int> stops;
    // For example, visits of 4, 3, 2, 1, 2, 3, 4, 7 leave the stops 1, 7.
    for (int at : visits)
        if (at == 1 || at == 7) stops.push_back(at);
    // Three stops give the loop below at least two neighbouring pairs to compare; with fewer it
    // could pass while checking almost nothing.
    ASSERT_GE(stops.size(), 3u);
    for (std::size_t i = 1; i < stops.size(); ++i) EXPECT_NE(stops[i], stops[i - 1]) << "stop " << i;
    EXPECT_TRUE(harness.Logged("4 TO "));
}

TEST_F(CharacterMovement, ALevelOfOnePositionStaysThere) {
    Play(1);
    SetMovements("4");
    character().InterTransitionTime = 0.2f;
    // Ten seconds hold many waits of 0.2 s, so a character that was going to leave would have done
    // so by now.
    const std::vector<int> visits = Visits(10);
    EXPECT_EQ(visits, std::vector<int>{4});
}

TEST_F(CharacterMovement, EveryStepIsWarnedForAndEndsExactlyOnItsSpot) {
    Play(1);
    // From the middle spot on the left to the one on the right: two side steps, by 4.
    StandAt(2);
    character().next = 2;
    SetMovements("6");
    // Long enough between steps for each to end before the next warning.
    const float t = character().InterTransitionTime = 1.5f;
    auto& animator = *character().animator;
    auto* sign = character().gameObject().transform().Find("MoveAlert");
    ASSERT_TRUE(sign);
    double alertAt[2] = {};
    const int spots[3] = {2, 4, 6};
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step + 1);
        ASSERT_TRUE(harness.StepUntil([&] { return animator.GetBool("MoveAlert"); }, 1200));
        alertAt[step] = engine::Time::time();
        harness.Step();
        EXPECT_TRUE(sign->gameObject().activeSelf());
        EXPECT_EQ(StandingPosition(), spots[step]) << "no move while warning";
        ASSERT_TRUE(harness.StepUntil([&] { return !animator.GetBool("MoveAlert"); }, 600));
        EXPECT_NEAR(engine::Time::time() - alertAt[step], 0.67, 1.5 / 60);
        harness.Step();
        EXPECT_FALSE(sign->gameObject().activeSelf());
        harness.AdvanceGameSeconds(0.5);
        EXPECT_EQ(StandingPosition(), 0) << "on its way";
        harness.AdvanceGameSeconds(0.52);
        EXPECT_EQ(StandingPosition(), spots[step + 1]);
        EXPECT_FALSE(animator.applyRootMotion);
    }
    EXPECT_NEAR(alertAt[1] - alertAt[0], t + 0.67, 2.5 / 60);
}

// A step that ends between the spots, where no throw can reach the character, goes straight on into the next
// one: one warning, then a walk without a pause to the spot.
TEST_F(CharacterMovement, AWalkPassesBetweenTheSpotsWithoutStopping) {
    Play(1);
    SetMovements("5");  // from 4 one step front and sideways, then one more to the front
    character().InterTransitionTime = 1.5f;
    auto& animator = *character().animator;
    ASSERT_TRUE(harness.StepUntil([&] { return animator.GetBool("MoveAlert"); }, 1200));
    const double alert = engine::Time::time();
    int alerts = 1;
    bool wasAlert = true;
    engine::Vec3 last = character().transform().position();
    double stillSince = alert;
    double longestStill = 0;
    while (StandingPosition() != 5 && engine::Time::time() < alert + 10) {
        harness.Step();
        const bool alerting = animator.GetBool("MoveAlert");
        if (alerting && !wasAlert) ++alerts;
        wasAlert = alerting;
        const engine::Vec3 at = character().transform().position();
        if (glm::length(at - last) > 1e-5f || StandingPosition() != 0) stillSince = engine::Time::time();
        longestStill = std::max(longestStill, engine::Time::time() - stillSince);
        last = at;
    }
    EXPECT_EQ(StandingPosition(), 5);
    EXPECT_EQ(alerts, 1);
    EXPECT_NEAR(engine::Time::time() - alert, 0.67 + 2.0, 3.0 / 60) << "two steps of a second each";
    EXPECT_LT(longestStill, 0.1) << "stood still off the spots";
}

// Every level's walks, as the character walks them: wherever it stands still (at the start, between steps,
// at the end of a walk) is a spot, where a throw reaches it.
TEST_F(CharacterMovement, OnEveryLevelItStandsStillOnlyOnSpots) {
    Play(1);
    const std::vector<game::GameData::LevelInfo> levels = manager().gameData.LevelInfos;
    ASSERT_FALSE(levels.empty());
    for (const auto& level : levels) {
        SCOPED_TRACE(testing::Message() << "level " << level.Key << ", spots " << level.Movements);
        SetMovements(level.Movements);
        character().InterTransitionTime = level.CharacterIdleTime * 0.5f;  // more walks in the time
        Vec3 last = character().transform().position();
        int stillFrames = 0, stops = 0, offSpot = 0;
        std::set<int> reached;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            harness.Step();
            const Vec3 at = character().transform().position();
            stillFrames = glm::length(at - last) < 1e-5f ? stillFrames + 1 : 0;
            last = at;
            if (stillFrames == 15) {  // a quarter of a second without moving
                ++stops;
                if (StandingPosition() == 0) ++offSpot;
                reached.insert(StandingPosition());
            }
        }
        EXPECT_EQ(offSpot, 0) << "stood still off the spots " << offSpot << " times of " << stops;
        EXPECT_GE(reached.size(), std::min<std::size_t>(3, game::MovementSpots(level.Movements).size()))
            << "walked too little to tell";
    }
}

TEST_F(CharacterMovement, FreezeHoldsTheStepWhoseAlertWasShowing) {
    Play(1);
    SetMovements("7");  // one side step from 4
    character().InterTransitionTime = 0.5f;
    auto& animator = *character().animator;
    ASSERT_TRUE(harness.StepUntil([&] { return animator.GetBool("MoveAlert"); }, 600));
    manager().ActivateAbility("FreezMove");
    EXPECT_TRUE(character().freezEffect->activeSelf());
    // Far longer than a warning of 0.67 s, so without the freeze the step to 7 would have been
    // taken by now.
    harness.AdvanceGameSeconds(5);
    EXPECT_EQ(StandingPosition(), 4) << "frozen";
    harness.AdvanceGameSeconds(6);  // the freeze lasts 10 s
    EXPECT_FALSE(manager().activeAbility);
    // The step was held, not cancelled: once the freeze is over the character still reaches 7.
    ASSERT_TRUE(harness.StepUntil([&] { return StandingPosition() == 7; }, 600));
}

TEST_F(CharacterMovement, BullsEyeMovesItUnderEachThrowAndBackAfterwards) {
    Play(1);
    manager().ActivateAbility("BullsEye");
    // Throw targets count from 0 and standing spots from 1, so these two throws must bring it to
    // spots 1 and 7.
    for (int index : {0, 6}) {
        ThrowAt(index);
        harness.Step(3);
        EXPECT_EQ(StandingPosition(), index + 1);
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(tally().eaten, 2);
    EXPECT_EQ(tally().missed, 0);
    ASSERT_TRUE(harness.StepUntil([&] { return !manager().activeAbility; }, 1200));
    // The second jump began at spot 1, so ending at 4 shows that the return spot is kept from
    // before the first jump and not overwritten by later ones.
    ASSERT_TRUE(harness.StepUntil([&] { return StandingPosition() == 4; }, 600))
        << "back where it stood before the first jump";
}

TEST_F(CharacterMovement, ALevelsFirstStepIsChosenAfterItsOwnIdleTime) {
    // Each level's idle time differs from the one before (and from the component's default).
    for (const int level : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        double start = 0;
        if (level == 1) {
            Play(1);
            // Moved back by one frame so that both levels are timed from their start.
            start = engine::Time::time() - 1.0 / 60;  // Play steps once more after the level starts
        } else {
            manager().EndGame();
            engine::Time::SetTimeScale(1);
            game::UIManager::instance->OnNext();
            ASSERT_TRUE(harness.StepUntil(
                [&] { return manager().gameState == game::GameState::STATE_GAMEPLAY; }, 30));
            start = engine::Time::time();
        }
        ASSERT_EQ(manager().LevelKey, level);
        // Taken from the level's data and not from the component, so a default left in place would
        // make the timing miss.
        const float idle = manager().gameData.FindLevel(level)->CharacterIdleTime;
        ASSERT_TRUE(harness.StepUntil([&] { return character().inTransition; }, 1200));
        // Two waits of the level's idle time come before the first choice.
        EXPECT_NEAR(engine::Time::time() - start, 2 * idle, 3.0 / 60);
    }
}

TEST_F(CharacterMovement, ADefaultFaceStandsInForAMissingOrBrokenPicture) {
    {
        // Written before Play so that the file is there when the level starts. The inner scope
        // closes the stream, which puts the bytes on disk.
        std::ofstream broken(harness.dataDir() / "Angry.png", std::ios::binary);
        broken << "not a picture";
    }
    Play(1);
    auto& face = *character().faceMaterialRender->material();
    EXPECT_EQ(face.mainTexture, character().naturel);
    EXPECT_EQ(character().naturel, engine::Texture2D::Load("Sprites/Faces/Neutral")) << "none captured yet";
    character().ShowAngry();
    EXPECT_TRUE(harness.Logged("cannot be read"));
    EXPECT_EQ(face.mainTexture, engine::Texture2D::Load("Sprites/Faces/Angry"));
}

TEST_F(CharacterMovement, ACapturedFaceShowsFromTheNextLevelOn) {
    Play(1);
    auto picture = std::make_shared<engine::Texture2D>(4, 2);
    const auto png = picture->EncodeToPNG();
    // The temporary stream is destroyed at the end of this statement, so the file is complete
    // before Restart.
    std::ofstream(harness.dataDir() / "Open_Mouth.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    manager().Restart();
    harness.Step();
    character().ShowMouthOpen();
    ASSERT_TRUE(character().openMouth);
    EXPECT_EQ(character().openMouth->width(), 4) << "a picture takes its own size";
}

}  // namespace
