#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/Global.h"
#include "engine/gfx/Material.h"
#include "engine/physics/Collision.h"
#include "gameplay/CharacterHeadBounce.h"
#include "gameplay/FlightView.h"
#include "support/PlayFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::PlayFixture;

class ThrownFood : public PlayFixture {
  protected:
    engine::Material& face() { return *character().faceMaterialRender->material(); }
    int missCues() { return game::SoundManager::instance->FoodSource->PlayCount("Miss"); }
};

// A contact reported to `item` as the physics world reports one: with the object tagged `tag`.
struct Contact : engine::Component {
    static void Touch(engine::Component& item, const std::string& tag) {
        engine::Collision collision;
        collision.tag = tag;
        (item.*&Contact::OnCollisionEnter)(collision);
    }
};

TEST_F(ThrownFood, EachOfTheSevenThrowsReachesTheMouthAtItsStandingPosition) {
    Play(1);
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(testing::Message() << "target " << index << ", character at " << index + 1);
        const long long before = manager().currentPlayerLevelInfo.Scores;
        const int eaten = tally().eaten;
        StandAt(index + 1);
        auto thrown = ThrowItemAt(index);
        ASSERT_TRUE(thrown);
        ASSERT_EQ(game::ThrowMechanism::targetIndex, index);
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
    auto thrown = ThrowItemAt(5);  // the character stands at 4: this lands on the lawn
    ASSERT_TRUE(thrown);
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
    auto thrown = ThrowItemAt(6);
    ASSERT_TRUE(thrown);
    const double thrownAt = engine::Time::time();
    ASSERT_TRUE(harness.StepUntil([&] { return !thrown; }, 1000));
    EXPECT_NEAR(engine::Time::time() - thrownAt, 8.0, 1.5 / 60);
    // The pause stops the clock of the next one.
    auto paused = ThrowItemAt(6);
    ASSERT_TRUE(paused);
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
    manager().session.isAutoStreak = true;
    manager().session.StreakCounter = 2;
    manager().session.playerCurrentStreakValue = 6;
    auto thrown = ThrowItemAt(0);
    ASSERT_TRUE(thrown);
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

// With the bounce the head knocks the food back toward the player and up; without it the food only glances
// off. Either way the bounce settles nothing: the next contact does.
TEST_F(ThrownFood, AHeadHitKnocksTheFoodBackAndUpAndTheNextContactDecides) {
    Play(1);
    SetMovements("4");
    // Aim at the crown: the target a hand above the mouth.
    auto& head = *character().PossibleHeadPositions[3];
    head.SetPosition(head.position() + Vec3(0, 0.45f, 0.3f));
    auto* bounce = character()
                       .gameObject()
                       .transform()
                       .Find("HeadCrown")
                       ->gameObject()
                       .GetComponent<game::characterHeadBounce>();
    float backSpeed[2] = {}, rise[2] = {};
    for (const bool bouncing : {true, false}) {
        SCOPED_TRACE(bouncing ? "with the bounce" : "without it");
        bounce->SetEnabled(bouncing);
        const int outcomes = tally().eaten + tally().missed;
        engine::Ref<engine::GameObject> item = ThrowItemAt(3);
        ASSERT_TRUE(item);
        auto& body = *item->GetComponent<game::ThrowableItem>()->rigidbody;
        ASSERT_TRUE(harness.StepUntil([&] { return body.velocity().z > 1.0f; }, 10));
        ASSERT_TRUE(harness.StepUntil([&] { return !item || body.velocity().z < 0.0f; }, 120))
            << "hit the head";
        ASSERT_TRUE(item);
        // The bounce is a force: it acts over the physics step after the contact.
        const float hitHeight = item->transform().position().y;
        float top = hitHeight;
        for (int frame = 0; frame < 30 && item; ++frame, harness.Step()) {
            top = std::max(top, item->transform().position().y);
            backSpeed[bouncing] = std::max(backSpeed[bouncing], -body.velocity().z);
        }
        rise[bouncing] = top - hitHeight;
        ASSERT_TRUE(Settle());
        EXPECT_EQ(tally().eaten + tally().missed, outcomes + 1) << "the bounce alone settles nothing";
    }
    EXPECT_TRUE(harness.Logged("OnCollisionEnter... head "));
    // Forward times 50 and up times 200, once, for one physics step of a body of 1 kg.
    EXPECT_NEAR(backSpeed[1] - backSpeed[0], 1.0f, 0.2f);
    EXPECT_GT(rise[1], 0.6f);
    EXPECT_LT(rise[0], 0.1f);
}

// Seen from the player's camera, the drawn food rises into the face from below: while it is still close to
// the camera, and big, it never covers the middle of the face, and it is seen to go into the mouth.
TEST_F(ThrownFood, TheDrawnFlightLeavesTheFaceInSightUntilTheFoodArrives) {
    Play(1);
    SetMovements("4");
    const engine::Camera& camera = *engine::Camera::main();
    const float pixelsPerUnit =
        0.5f * static_cast<float>(camera.pixelHeight()) / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (int index : {3, 2, 6}) {
        SCOPED_TRACE(testing::Message() << "target " << index);
        StandAt(index + 1);
        harness.Step();
        const Vec3 faceAt = character().Face->transform().position();
        const Vec3 face = camera.WorldToScreenPoint(faceAt);
        const float faceRadius = 0.4f * pixelsPerUnit / face.z;
        const int eaten = tally().eaten;
        engine::Ref<engine::GameObject> item = ThrowItemAt(index);
        ASSERT_TRUE(item);
        auto* view = item->GetComponent<game::FlightView>();
        float lowest = 0;
        Vec3 drawn{0.0f}, body{0.0f};
        for (int frame = 0; frame < 120 && item; ++frame, harness.Step()) {
            drawn = view->model->position();
            body = item->transform().position();
            lowest = std::max(lowest, view->lowering());
            const Vec3 food = camera.WorldToScreenPoint(drawn);
            if (food.z > 0.5f * face.z) continue;  // far enough from the camera to look small
            const float foodRadius = 0.16f * pixelsPerUnit / food.z;
            EXPECT_GT(glm::length(Vec2(food) - Vec2(face)), foodRadius + 0.5f * faceRadius)
                << "covers the face " << frame << " frames after the throw";
        }
        EXPECT_EQ(tally().eaten, eaten + 1);
        EXPECT_GT(lowest, 0.3f) << "drawn below its body on the way";
        const Vec3 mouth = character().PossibleHeadPositions[index]->position();
        // Its body meets the front of the mouth from above; the food is seen going into the mouth.
        EXPECT_GT(body.y, mouth.y + 0.15f);
        EXPECT_NEAR(drawn.y, mouth.y, 0.1f) << "vanishes at the mouth";
    }
}

// Each index's flight reaches its head position at its own flight time, whatever spot it is.
TEST_F(ThrownFood, EachThrowReachesItsHeadPositionAtItsFlightTime) {
    Play(1);
    SetMovements("4");
    character().transform().SetPosition({30, 0, 30});    // out of the way: nothing stops the food
    manager().currentLevelInfo.GMDeductionPerThrow = 0;  // seven misses in a row end no level
    const auto& flightTimes = content::playfield::kFlightTimes;
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(testing::Message() << "target " << index);
        engine::Ref<engine::GameObject> item = ThrowItemAt(index);
        ASSERT_TRUE(item);
        auto& body = *item->GetComponent<game::ThrowableItem>()->rigidbody;
        // The thrust sends it toward the target: its flight starts at the physics clock of that moment.
        ASSERT_TRUE(harness.StepUntil([&] { return body.velocity().z > 1.0f; }, 10));
        const double start = engine::Time::fixedTime();
        const double t = flightTimes[index];
        double before = 0;
        Vec3 was = body.transform().position();
        for (int frame = 0; frame < 200 && engine::Time::fixedTime() - start < t; ++frame) {
            before = engine::Time::fixedTime() - start;
            was = body.transform().position();
            harness.Step();
        }
        const double after = engine::Time::fixedTime() - start;
        const Vec3 at =
            glm::mix(was, body.transform().position(), static_cast<float>((t - before) / (after - before)));
        const Vec3 target = character().PossibleHeadPositions[index]->position();
        EXPECT_LT(glm::length(at - target), 0.1f) << "at " << at.x << ", " << at.y << ", " << at.z;
    }
}

TEST_F(ThrownFood, ThrownFoodSpinsAsItsKindAllows) {
    Play(21);  // the last level throws every food
    struct Case {
        const char* food;
        Vec3 axis;
    } cases[] = {{"Burger", {0, 1, 0}}, {"Cupcake", {0, 1, 0}}, {"Apple", {1, 1, 0}}, {"Donut", {1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.food);
        ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
        manager().currentLevelInfo.FoodItems = c.food;
        thrower().gameObject().SetActive(false);  // a fresh pair, of that food only
        thrower().gameObject().SetActive(true);
        harness.Step();
        auto item = ThrowItemAt(3);
        ASSERT_TRUE(item);
        auto& body = *item->GetComponent<game::ThrowableItem>()->rigidbody;
        ASSERT_TRUE(harness.StepUntil([&] { return glm::length(body.angularVelocity()) > 1.0f; }, 10));
        EXPECT_GT(glm::dot(glm::normalize(body.angularVelocity()), glm::normalize(c.axis)), 0.999f);
    }
}

// The second throw lands on the first, which lies where it fell: one miss each, nothing more.
TEST_F(ThrownFood, FoodLandingOnLyingFoodIsOneMiss) {
    Play(1);
    SetMovements("4");
    auto first = ThrowItemAt(5);  // the character stands at 4: this lands on the lawn
    ASSERT_TRUE(first);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(tally().missed, 1);
    const Vec3 lying = first->transform().position();
    auto second = ThrowItemAt(5);
    ASSERT_TRUE(second);
    ASSERT_TRUE(harness.StepUntil([&] { return tally().missed == 2; }, 120));
    EXPECT_GT(second->transform().position().y, lying.y + 0.1f) << "it came down on the first, not the lawn";
    ASSERT_TRUE(Settle());
    harness.Step(60);
    EXPECT_EQ(tally().missed, 2);
    EXPECT_EQ(tally().eaten, 0);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(second->GetComponent<game::ThrowableItem>()->hit);
}

// The spin is the documented torque (50 about its axis) acting over one physics step: a twin of the food
// given that torque alone spins as fast after one step as the thrown one after the thrust.
TEST_F(ThrownFood, TheThrowsSpinIsItsFullTorque) {
    Play(21);
    struct Case {
        const char* food;
        Vec3 axis;
    } cases[] = {{"Burger", {0, 1, 0}}, {"Apple", {1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.food);
        ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
        manager().currentLevelInfo.FoodItems = c.food;
        thrower().gameObject().SetActive(false);
        thrower().gameObject().SetActive(true);
        harness.Step();
        ASSERT_FALSE(thrower().ThrowablePrefabsFiltered.empty());
        // No cap on the spin, so that the torque's size shows whole.
        auto& held = *thrower().CurrentFoodItem->GetComponent<game::ThrowableItem>()->rigidbody;
        held.SetMaxAngularVelocity(1000);
        held.SetAngularDrag(0);
        auto twinObject = engine::Instantiate(thrower().ThrowablePrefabsFiltered[0].prefab, Vec3(40, 60, 40),
                                              glm::identity<engine::Quat>());
        auto& twin = *twinObject->GetComponent<game::ThrowableItem>()->rigidbody;
        twin.SetUseGravity(false);
        twin.SetMaxAngularVelocity(1000);
        twin.SetAngularDrag(0);
        harness.Step();
        twin.AddTorque(c.axis * 50.0f);
        ASSERT_TRUE(harness.StepUntil([&] { return glm::length(twin.angularVelocity()) > 0; }, 10));
        const Vec3 expected = twin.angularVelocity();
        engine::Object::Destroy(twinObject);

        auto item = ThrowItemAt(3);
        ASSERT_TRUE(item);
        auto& body = *item->GetComponent<game::ThrowableItem>()->rigidbody;
        ASSERT_TRUE(harness.StepUntil([&] { return glm::length(body.angularVelocity()) > 0; }, 10));
        EXPECT_NEAR(glm::length(body.angularVelocity()), glm::length(expected),
                    0.01f * glm::length(expected));
        EXPECT_GT(glm::length(expected), 7.0f) << "more than the usual cap: the cap is what keeps it in hand";
    }
}

// The thrust sends the food from the throw mechanism's anchor to the head position in the flight time,
// wherever the food itself sits: across and in depth its speed is the mechanism's offset to the target over
// that time.
TEST_F(ThrownFood, TheThrustIsAimedFromTheMechanismNotFromTheItem) {
    Play(1);
    SetMovements("4");
    ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
    auto& held = thrower().CurrentFoodItem->transform();
    held.SetPosition(held.position() + Vec3(0.4f, 0, 0.3f));
    auto item = ThrowItemAt(3);
    ASSERT_TRUE(item);
    auto& body = *item->GetComponent<game::ThrowableItem>()->rigidbody;
    ASSERT_TRUE(harness.StepUntil([&] { return body.velocity().z > 1.0f; }, 10));
    const Vec3 target = character().PossibleHeadPositions[3]->position();
    const float t = content::playfield::kFlightTimes[3];
    const Vec3 fromMechanism = (target - thrower().transform().position()) / t;
    const Vec3 fromItem = (target - held.position()) / t;
    ASSERT_GT(std::abs(fromMechanism.x - fromItem.x), 0.05f);
    EXPECT_NEAR(body.velocity().x, fromMechanism.x, 1e-3f);
    EXPECT_NEAR(body.velocity().z, fromMechanism.z, 1e-3f);
}

// Food that clips the crown gives the miss cue 0.3 s later, unless its outcome was settled meanwhile; with
// the magnet on the crown counts as the mouth.
TEST_F(ThrownFood, ACrownContactGivesTheMissCueAfterThreeTenthsOfASecondUnlessSettled) {
    Play(1);
    struct Case {
        const char* name;
        bool settledMeanwhile;
    } cases[] = {{"nothing else happens", false}, {"it lands at 0.1 s", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
        auto& item = *thrower().CurrentFoodItem->GetComponent<game::ThrowableItem>();
        harness.Step();
        const int before = missCues();
        const double touched = engine::Time::time();
        Contact::Touch(item, "head");
        if (c.settledMeanwhile) {
            ASSERT_TRUE(harness.AdvanceGameSeconds(0.1));
            Contact::Touch(item, game::Global::Tags::Ground);
            ASSERT_TRUE(item.Destroying);
        }
        const int settled = missCues();
        ASSERT_TRUE(harness.StepUntil([&] { return engine::Time::time() - touched >= 0.3 - 1.5 / 60; }, 60));
        EXPECT_EQ(missCues(), settled) << "not before 0.3 s";
        harness.Step(2);
        EXPECT_EQ(missCues(), c.settledMeanwhile ? settled : before + 1);
        harness.AdvanceGameSeconds(0.5);
        EXPECT_EQ(missCues(), c.settledMeanwhile ? settled : before + 1) << "once";
        thrower().gameObject().SetActive(false);  // a fresh pair
        thrower().gameObject().SetActive(true);
    }

    manager().ActivateAbility(game::Global::VaccumInhaler);
    ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
    engine::Ref<engine::GameObject> held = thrower().CurrentFoodItem;
    const int before = missCues(), eaten = tally().eaten;
    Contact::Touch(*held->GetComponent<game::ThrowableItem>(), "head");
    EXPECT_EQ(tally().eaten, eaten + 1) << "the magnet eats it";
    harness.AdvanceGameSeconds(0.5);
    EXPECT_FALSE(held);
    EXPECT_EQ(missCues(), before);
}

// With the magnet on, an item that meets the mouth and the crown in the same physics step, or the crown
// twice, is eaten once.
TEST_F(ThrownFood, UnderTheMagnetAnItemIsEatenOnceWhateverItTouchesInOneStep) {
    Play(1);
    manager().ActivateAbility(game::Global::VaccumInhaler);
    const std::vector<std::vector<std::string>> contacts = {{game::Global::Tags::PlayerMouth, "head"},
                                                            {"head", "head"},
                                                            {"head", game::Global::Tags::PlayerMouth}};
    for (const auto& pair : contacts) {
        SCOPED_TRACE(pair[0] + " then " + pair[1]);
        auto thrown = ThrowItemAt(3);
        ASSERT_TRUE(thrown);
        auto& item = *thrown->GetComponent<game::ThrowableItem>();
        const int eaten = tally().eaten;
        const int score = manager().currentPlayerLevelInfo.Scores;
        Contact::Touch(item, pair[0]);
        const int once = manager().currentPlayerLevelInfo.Scores;
        Contact::Touch(item, pair[1]);
        EXPECT_EQ(tally().eaten, eaten + 1);
        EXPECT_GT(once, score);
        EXPECT_EQ(manager().currentPlayerLevelInfo.Scores, once) << "paid once";
        harness.Step();
        EXPECT_FALSE(thrown);
    }
}

}  // namespace
