#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Physics.h"
#include "support/PlayFixture.h"

// A throw lands the same at any frame rate: the physics runs in fixed steps, and a frame carries none, one or
// several of them (a phone at 30 frames a second, a browser at 20, a frame that stalls).
namespace {

using engine::Vec3;
using testing_support::PlayFixture;

struct Pace {
    const char* name;
    double frameSeconds;
    bool stallAfterThrow;  // the frame after the throw's takes as long as a frame may (Time::kMaxDelta)
};
const Pace kPaces[] = {
    {"60fps", 1 / 60.0, false}, {"30fps", 1 / 30.0, false},          {"20fps", 1 / 20.0, false},
    {"15fps", 1 / 15.0, false}, {"StallAfterThrow", 1 / 60.0, true},
};

class FrameRate : public PlayFixture, public testing::WithParamInterface<Pace> {
  protected:
    FrameRate() { harness.SetFrameSeconds(GetParam().frameSeconds); }

    /// Throws toward head position `index` at the pace, and runs the frame after the throw.
    engine::Ref<engine::GameObject> ThrowAtPace(int index) {
        engine::Ref<engine::GameObject> item = ThrowItemAt(index);
        harness.Step(1, GetParam().stallAfterThrow ? engine::Time::kMaxDelta : GetParam().frameSeconds);
        return item;
    }
};

// The body flies the path its thrust aims at, from the waiting spot to the head position: where it crosses
// the target's depth it is at the target, whatever the frames were.
TEST_P(FrameRate, AThrowCrossesItsHeadPositionWhereItIsAimed) {
    Play(1);
    SetMovements("4");
    character().transform().SetPosition({30, 0, 30});  // out of the way: nothing stops the food
    manager().currentLevelInfo.GMDeductionPerThrow = 0;
    const float g = glm::length(engine::Physics::gravity);
    for (const int index : {3, 0, 6}) {
        SCOPED_TRACE(testing::Message() << "target " << index);
        const Vec3 target = character().PossibleHeadPositions[index]->position();
        engine::Ref<engine::GameObject> item = ThrowAtPace(index);
        ASSERT_TRUE(item);
        const auto& body = *item->GetComponent<game::ThrowableItem>()->rigidbody;
        ASSERT_GT(body.velocity().z, 1.0f) << "thrust by the end of the frame after the throw";
        // Between two frames the body flies a parabola: the straight line between its ends, lifted by g/2
        // times the product of the times from either end.
        double was = engine::Time::fixedTime();
        Vec3 from = body.transform().position();
        for (int frame = 0; frame < 200 && body.transform().position().z < target.z; ++frame) {
            was = engine::Time::fixedTime();
            from = body.transform().position();
            harness.Step();
        }
        const Vec3 to = body.transform().position();
        ASSERT_GE(to.z, target.z);
        const float share = (target.z - from.z) / (to.z - from.z);
        const float span = static_cast<float>(engine::Time::fixedTime() - was);
        Vec3 at = glm::mix(from, to, share);
        at.y += 0.5f * g * (share * span) * ((1 - share) * span);
        EXPECT_NEAR(at.x, target.x, 0.005f);
        EXPECT_NEAR(at.y, target.y, 0.005f);
        ASSERT_TRUE(Settle());
    }
}

INSTANTIATE_TEST_SUITE_P(Paces, FrameRate, testing::ValuesIn(kPaces),
                         [](const auto& info) { return std::string(info.param.name); });

// The magnet pulls a wide throw toward the face as hard at any frame rate: its pull is the body's change of
// speed over a stretch of the flight, less gravity's.
class AnyFrameRate : public PlayFixture {};

TEST_F(AnyFrameRate, TheMagnetPullsAsHard) {
    Play(1);
    SetMovements("4");
    manager().ActivateAbility("VaccumInhaler");
    float first = 0;
    for (const double frame : {1 / 60.0, 1 / 30.0, 1 / 20.0}) {
        SCOPED_TRACE(testing::Message() << "frames of " << frame << " s");
        harness.SetFrameSeconds(frame);
        ASSERT_TRUE(harness.AdvanceGameSeconds(0.5));  // the food has waited long enough to be pulled at once
        engine::Ref<engine::GameObject> item = ThrowItemAt(0);  // the character stands at 4
        ASSERT_TRUE(item);
        ASSERT_TRUE(manager().activeAbility && manager().activeAbility->Magnet);
        const auto& body = *item->GetComponent<game::ThrowableItem>()->rigidbody;
        const double thrown = engine::Time::fixedTime();
        auto at = [&](double seconds) {
            EXPECT_TRUE(
                harness.StepUntil([&] { return engine::Time::fixedTime() - thrown >= seconds; }, 100));
            return std::pair{engine::Time::fixedTime(), body.velocity()};
        };
        const auto [t1, v1] = at(0.05);
        const auto [t2, v2] = at(0.25);
        ASSERT_TRUE(item) << "still flying";
        const float pull = glm::length((v2 - v1) / static_cast<float>(t2 - t1) - engine::Physics::gravity);
        if (first == 0) first = pull;
        EXPECT_GT(pull, 10.0f);
        EXPECT_NEAR(pull, first, 0.05f * first);
        ASSERT_TRUE(Settle());
    }
}

}  // namespace
