/*
 * Watches the figures that move beside the main character: a walker that goes to two points in
 * turn, and a duck that only has to be animated. The walker tests wait for shouldMove to drop,
 * which marks an arrival, and time the turn, the jump and the next departure from that moment.
 * Timed checks leave a margin of a frame or two, because game time advances in whole frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "gameplay/MoveTo.h"
#include "support/PlayFixture.h"

namespace {

using testing_support::PlayFixture;

class SecondaryMovers : public PlayFixture {};

TEST_F(SecondaryMovers, AWalkerTurnsJumpsAndLeavesForItsSecondPointNineSecondsAfterArriving) {
    Play(1);
    auto* object = engine::GameObject::Find("GooseWalker");
    ASSERT_NE(object, nullptr);
    auto& walker = *object->GetComponent<game::MoveTo>();
    engine::NavMeshAgent& agent = *walker.agent;
    // Both points are copied before the walk begins, so the checks keep comparing with the same
    // places.
    const engine::Vec3 goal = walker.goal->position(), second = walker.DestinationPositions.at(0)->position();
    auto yaw = [&] { return object->transform().eulerAngles().y; };

    for (const engine::Vec3 point : {goal, second}) {
        SCOPED_TRACE(point == goal ? "at its goal" : "at its second point");
        ASSERT_TRUE(harness.StepUntil([&] { return !walker.shouldMove; }, 1200));
        const double arrived = engine::Time::time();
        EXPECT_LE(glm::distance(object->transform().position(), point), agent.radius + 0.05f);
        EXPECT_FALSE(walker.anim->IsInState("Jump"));
        ASSERT_TRUE(harness.AdvanceGameSeconds(0.2 + 1.5 / 60));
        EXPECT_NEAR(yaw(), 180.0f, 0.01f) << "turned to the player within 0.2 s";
        EXPECT_TRUE(walker.anim->IsInState("Jump"));
        EXPECT_FALSE(walker.anim->GetBool("move"));
        if (point == second) {
            const engine::Vec3 stays = object->transform().position();
            // Twenty seconds is well past the 9.2 s after which it left its first point, so a
            // further departure would show.
            harness.AdvanceGameSeconds(20);
            EXPECT_EQ(object->transform().position(), stays);
            break;
        }
        // Stops just short of the departure: at 60 frames a second 9.175 s is first reached at
        // frame 551, while 9.2 s is frame 552. The two steps further down then pass it.
        ASSERT_TRUE(
            harness.StepUntil([&] { return engine::Time::time() - arrived >= 9.2 - 1.5 / 60; }, 1200));
        EXPECT_EQ(agent.destination(), goal);
        harness.Step(2);
        EXPECT_EQ(agent.destination(), second) << "sent on 9.2 s after arriving";
    }
}

// A loss stops every tween where it stands: a walker caught turning does not finish its turn in the restarted
// level.
TEST_F(SecondaryMovers, ALossCancelsAWalkersTurn) {
    Play(1);
    auto* object = engine::GameObject::Find("GooseWalker");
    ASSERT_NE(object, nullptr);
    auto& walker = *object->GetComponent<game::MoveTo>();
    auto yaw = [&] { return object->transform().eulerAngles().y; };
    ASSERT_TRUE(harness.StepUntil([&] { return !walker.shouldMove; }, 1200));
    // Four frames are about 0.07 s, a third of the 0.2 s turn.
    harness.Step(4);
    const float atLoss = yaw();
    // Had the turn already finished, the comparison at the end would prove nothing.
    ASSERT_GT(std::abs(atLoss - 180.0f), 5.0f) << "caught in its turn";
    manager().ValidateGrumpelLevel(-1);
    ASSERT_EQ(manager().gameState, game::GameState::STATE_OVER);
    harness.Step();
    ASSERT_TRUE(harness.PressButton("Restart"));
    ASSERT_TRUE(
        harness.StepUntil([&] { return manager().gameState == game::GameState::STATE_GAMEPLAY; }, 30));
    // Longer than the rest of the turn, so a tween that outlived the loss would have brought the
    // yaw to 180 by now.
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.5));
    EXPECT_EQ(yaw(), atLoss);
}

TEST_F(SecondaryMovers, TheDuckIsPrimedToWaddle) {
    Play(1);
    auto* duck = engine::GameObject::Find("Duck");
    ASSERT_NE(duck, nullptr);
    auto& anim = *duck->GetComponent<engine::Animator>();
    // Read without a further step, so the values must be in place by the time Play returns.
    EXPECT_EQ(anim.GetFloat("x"), 1.0f);
    EXPECT_EQ(anim.GetFloat("y"), 1.0f);
    EXPECT_TRUE(anim.IsInState("Walk"));
}

}  // namespace
