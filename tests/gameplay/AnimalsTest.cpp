/*
 * Plays endless levels with animals spawned from an obstacle list and checks how they share the
 * front spot, jump at throws, park at the back spot and eat food that missed. Tests begin with
 * PlayWith, which respawns the animals and restarts the clock they are timed by. Those about
 * eating then call ParkAll, because only an animal that is done with its first act and has been
 * freed is sent for food, and Miss, which puts food on the lawn. From there they step the game
 * until a target, an allocation or the tally changes. Times are game seconds, with allowances in
 * sixtieths because a change is seen only on a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/GrumpelMeter.h"
#include "engine/gfx/Material.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/random/Random.h"
#include "gameplay/AnimalMovement.h"
#include "gameplay/AnimalsManager.h"
#include "gameplay/BirdSound.h"
#include "support/PlayFixture.h"

namespace {

using engine::Transform;
using engine::Vec3;
using game::AnimalMovement;
using testing_support::PlayFixture;

class Animals : public PlayFixture {
  protected:
    game::AnimalsManager& animals() { return *game::AnimalsManager::instance; }
    // Animals are in the order of the obstacle list. With at(), a spawn that failed throws here
    // instead of reading past the end.
    AnimalMovement& animal(int i) { return *animals().AvailableAnimals.at(i); }
    // Spot 0 is where a new animal waits for a throw to jump at; spot 1 is where it parks
    // afterwards.
    Transform* front() { return animals().AvialableIdleSpots.at(0).Get(); }
    Transform* back() { return animals().AvialableIdleSpots.at(1).Get(); }
    Transform* targetOf(AnimalMovement& a) { return animals().TargetOf(&a); }
    /// Has an entry among the allocations, whether or not its target still exists.
    bool busy(AnimalMovement& a) {
        return std::ranges::any_of(animals().AllocatedAnimals,
                                   [&](const auto& e) { return e.animal.Get() == &a; });
    }
    // Counted from the animals' reset, so a moment measured in one level can be looked for again
    // in the next.
    double sinceReset() const { return engine::Time::time() - resetAt; }

    /// An endless level whose animals come from `obstacles`, the character standing still at position 4.
    void PlayWith(const std::string& obstacles) {
        Play(1);
        SetMovements("4");
        // The list has to be in place before the reset below, which spawns from it.
        manager().currentLevelInfo.Obstacles = obstacles;
        animals().ResetItemsObstacle();
        resetAt = engine::Time::time();
        harness.Step();
    }

    /// Standing at `target`, its act begun (the agent stopped on arrival).
    static bool At(AnimalMovement& a, Transform* target) {
        // An animal has its target from the moment it sets out, so the target alone does not tell
        // that it has arrived.
        return a.mTarget.Get() == target && !a.shouldMove && a.agent->isStopped;
    }

    /// Throws at the mouth whenever a new animal waits at the front spot, until every animal has made its
    /// first act, parked at the back spot and been freed.
    void ParkAll() {
        // Far enough back for the first throw to go out at once, even at game time 0.
        double lastThrow = -10;
        for (int frame = 0; frame < 3000; ++frame) {
            bool settled = true, waiting = false;
            for (auto& a : animals().AvailableAnimals) {
                settled = settled && !a->FirstAct && !targetOf(*a);
                waiting = waiting || (a->FirstAct && At(*a, front()));
            }
            if (settled) return;
            // The gap keeps the loop from throwing on every frame while the same animal is still
            // waiting; in between, it only steps.
            if (waiting && engine::Time::time() - lastThrow > 1.2) {
                lastThrow = engine::Time::time();
                ThrowAt(3);
            } else {
                harness.Step();
            }
        }
        FAIL() << "the animals never parked";
    }

    /// A throw to the far left, which lands on the lawn; returns once it lies there as food.
    engine::Ref<game::ThrowableItem> Miss(int index = 0) {
        // Read before the throw, so that the wait below ends with this item and not with an
        // earlier miss.
        const int missed = tally().missed;
        const auto thrown = ThrowItemAt(index);
        if (!thrown) return {};
        // The reference turns false once the item is destroyed, which is how the tests see that
        // food has been eaten or has expired.
        engine::Ref<game::ThrowableItem> item = thrown->GetComponent<game::ThrowableItem>();
        EXPECT_TRUE(harness.StepUntil([&] { return tally().missed > missed; }, 200));
        return item;
    }

    /// Seeds the game's generator so that the next draw from 0 to 10 catches (> 5) or not.
    static void SeedNextJump(bool catches) {
        // Tries seeds 1, 2, 3 and so on until the first draw falls on the wanted side of 5. The
        // trial uses that draw up, so the same seed is set again and the next draw repeats it.
        // Another draw made before the jump would take its place.
        for (std::uint64_t seed = 1;; ++seed) {
            engine::Random::Seed(seed);
            if ((engine::Random::Range(0, 11) > 5) == catches) return engine::Random::Seed(seed);
        }
    }

    double resetAt = 0;
};

TEST_F(Animals, TheObstacleListSpawnsOneAnimalPerKeyInOrder) {
    // "NA" means no animals in any mix of cases, as does an empty list. "Goose,Bird" makes two
    // children but one available animal, because a bird is spawned without joining those that take
    // turns.
    const struct {
        const char* obstacles;
        std::vector<std::string> animals;
        int children;
        bool unknown;  // logs a missing template
    } cases[] = {{"NA", {}, 0, false},
                 {"na", {}, 0, false},
                 {"nA", {}, 0, false},
                 {"", {}, 0, false},
                 {"Dog", {"Dog"}, 1, false},
                 {"Cat,Dog,Cat", {"Cat", "Dog", "Cat"}, 3, false},
                 {"Goose,Bird", {"Goose"}, 2, false},
                 {"dog", {}, 0, true}};  // keys are exact
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obstacles);
        PlayWith(c.obstacles);
        std::vector<std::string> spawned;
        for (auto& a : animals().AvailableAnimals) spawned.push_back(a->gameObject().name());
        EXPECT_EQ(spawned, c.animals);
        EXPECT_EQ(animals().transform().childCount(), c.children);
        EXPECT_EQ(harness.Logged(std::string("\"Animals/") + c.obstacles + "\""), c.unknown);
        // "NA" spawns nothing, so what is counted after this reset could only be left over from
        // the case before.
        manager().currentLevelInfo.Obstacles = "NA";
        animals().ResetItemsObstacle();  // a level start clears the last level's animals
        harness.Step();
        EXPECT_EQ(animals().transform().childCount(), 0);
        EXPECT_TRUE(animals().AvailableAnimals.empty());
    }
}

TEST_F(Animals, AnUnknownKeyLogsItsLineSpawnsNothingAndTheLevelPlaysOn) {
    PlayWith("Dragon,Dog");
    EXPECT_TRUE(harness.Logged("No animal template \"Animals/Dragon\" for the level's obstacle \"Dragon\""));
    // The unknown key comes first in the list and must not keep the dog after it from spawning.
    ASSERT_EQ(animals().AvailableAnimals.size(), 1u);
    EXPECT_EQ(animal(0).gameObject().name(), "Dog");
    ParkAll();
    // The dog cannot finish its first act without a throw to jump at, so parking it takes at least
    // one.
    EXPECT_GE(tally().throws, 1);
}

TEST_F(Animals, TwoAnimalsTakeTheFrontSpotInTurnThenPark) {
    PlayWith("Dog,Cat");
    AnimalMovement& dog = animal(0);
    AnimalMovement& cat = animal(1);
    EXPECT_EQ(targetOf(dog), front());
    EXPECT_TRUE(dog.FirstAct);
    EXPECT_EQ(targetOf(cat), nullptr) << "the cat waits for the front spot";
    EXPECT_FALSE(cat.FirstAct);

    // What each animal was after, frame by frame, while the first acts are played out.
    std::vector<std::string> steps;
    // Adds an entry only when a target changes. Any target that is neither spot counts as free,
    // and so does none at all.
    auto note = [&](const char* who, Transform* was, Transform* now) {
        if (was == now) return;
        steps.push_back(std::string(who) + (now == front() ? " front" : now == back() ? " back" : " free"));
    };
    // The dog already holds the front spot, so its first entry will be the move to the back.
    Transform *dogWas = targetOf(dog), *catWas = nullptr;
    bool dogFreeBeforeCatParks = false;
    // Five changes are expected but the loop would take a sixth: when all goes well it runs its
    // full 3000 frames, and a change too many ends up in the list.
    for (int frame = 0; frame < 3000 && steps.size() < 6; ++frame) {
        if ((dog.FirstAct && At(dog, front())) || (cat.FirstAct && At(cat, front()))) {
            if (!thrower().DelayThrow) ThrowAt(3);
        }
        harness.Step();
        // Must come before catWas is updated below, so that it looks at the one frame on which the
        // cat is given the back spot.
        if (targetOf(cat) == back() && catWas != back()) dogFreeBeforeCatParks = targetOf(dog) != back();
        note("dog", dogWas, targetOf(dog));
        note("cat", catWas, targetOf(cat));
        dogWas = targetOf(dog);
        catWas = targetOf(cat);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"dog back", "cat front", "dog free", "cat back", "cat free"}));
    EXPECT_TRUE(dogFreeBeforeCatParks) << "the back spot is the dog's until it has arrived and been freed";
    // Being freed does not move the dog: it stays where it parked.
    EXPECT_NEAR(glm::distance(dog.transform().position(), back()->position()), 0, 0.2f);
    EXPECT_FALSE(dog.FirstAct);
    EXPECT_FALSE(cat.FirstAct);
}

TEST_F(Animals, AFreeAnimalEatsAMissedItemASecondAfterReachingIt) {
    PlayWith("Dog");
    ParkAll();
    AnimalMovement& dog = animal(0);
    const int taken = tally().taken;
    auto food = Miss();
    ASSERT_TRUE(food);
    EXPECT_EQ(targetOf(dog), &food->transform()) << "sent as the food comes to rest";
    // Counted while the dog is still on its way, so that earlier calls are left out.
    const int calls = dog.animalsound->PlayCount("Dog");
    // On its way it strides: forward headway reads as "moving" (and turns as "turning", within -1..1).
    ASSERT_TRUE(harness.StepUntil([&] { return dog.anim->IsInState("Walk"); }, 120));
    EXPECT_GT(dog.anim->GetFloat("moving"), 0.2f);
    EXPECT_LE(std::abs(dog.anim->GetFloat("turning")), 1.0f);
    ASSERT_TRUE(harness.StepUntil([&] { return At(dog, &food->transform()); }, 600));
    const double reached = engine::Time::time();
    EXPECT_LT(glm::distance(dog.transform().position(), food->transform().position()),
              dog.StopingDistance + 0.2f);
    // The flag may go up on the frame of arrival or up to two frames later.
    EXPECT_TRUE(dog.anim->GetBool("eat") || harness.StepUntil([&] { return dog.anim->GetBool("eat"); }, 2));
    ASSERT_TRUE(harness.StepUntil([&] { return !food; }, 120));
    // The allowance is about 0.04 s, two and a half frames.
    EXPECT_NEAR(engine::Time::time() - reached, 1.0, 2.5 / 60);
    EXPECT_EQ(tally().taken, taken + 1);
    EXPECT_EQ(dog.animalsound->PlayCount("Dog"), calls + 1) << "it calls as it starts to eat";
    EXPECT_TRUE(animals().AvialableFoodItems.empty());
    // It turns back to the player for a second, then it is free again.
    ASSERT_TRUE(harness.StepUntil([&] { return !busy(dog); }, 120));
    // One second of eating and one of turning back, both counted from the arrival.
    EXPECT_NEAR(engine::Time::time() - reached, 2.0, 2.5 / 60);
    // A yaw of 180 degrees faces the player.
    EXPECT_NEAR(dog.transform().eulerAngles().y, 180.0f, 0.5f);
    EXPECT_EQ(dog.agent->stoppingDistance, dog.StopingDistance);
}

// The second miss lands where the first lay, by the dog's feet: it must not stand by it for good.
TEST_F(Animals, FoodThatLandsWithinTheStoppingDistanceIsEatenWhereItLies) {
    PlayWith("Dog");
    ParkAll();
    AnimalMovement& dog = animal(0);
    auto first = Miss();
    ASSERT_TRUE(first);
    // Copied now, because the item is gone by the time the dog is moved to this place.
    const Vec3 lay = first->transform().position();
    ASSERT_TRUE(harness.StepUntil([&] { return !first && !busy(dog); }, 900));
    // Height 0 puts the dog on the ground instead of at the height where the item lay.
    ASSERT_TRUE(dog.agent->Warp({lay.x, 0, lay.z}));
    const int taken = tally().taken;
    auto second = Miss();
    ASSERT_TRUE(second);
    ASSERT_EQ(targetOf(dog), &second->transform());
    // The case needs food that is already within reach, so that the agent has no way to go before
    // it would stop.
    ASSERT_LT(glm::distance(dog.transform().position(), second->transform().position()),
              dog.agent->stoppingDistance);
    ASSERT_TRUE(harness.StepUntil([&] { return !second; }, 120)) << "eaten a second after it landed";
    EXPECT_EQ(tally().taken, taken + 1);
    EXPECT_TRUE(harness.StepUntil([&] { return !busy(dog); }, 120));
}

// Food that rolls off beyond the animals' ground (past the hedges) has no path to it: no animal is sent for
// it, and none eats it from where it stands.
TEST_F(Animals, FoodBeyondTheAnimalsGroundIsLeftWhereItLies) {
    PlayWith("Dog");
    ParkAll();
    AnimalMovement& dog = animal(0);
    auto first = Miss();
    ASSERT_TRUE(first);
    ASSERT_EQ(targetOf(dog), &first->transform());
    auto beyond = Miss();  // the dog is busy: it waits its turn
    ASSERT_TRUE(beyond);
    // Moved while it waits in the queue, before any animal has been sent for it.
    beyond->transform().SetPosition({-9.5f, 0.2f, 3});
    const int taken = tally().taken;
    ASSERT_TRUE(harness.StepUntil([&] { return !first && !busy(dog); }, 900));
    EXPECT_EQ(tally().taken, taken + 1);
    // Longer than the second an animal takes to eat, so food eaten where it lies would be gone by
    // now.
    harness.Step(90);
    EXPECT_TRUE(beyond) << "eaten from afar";
    EXPECT_FALSE(busy(dog));
    EXPECT_EQ(tally().taken, taken + 1);
}

TEST_F(Animals, FoodThatRollsBeyondTheAnimalsGroundOnTheWayIsGivenUp) {
    PlayWith("Dog");
    ParkAll();
    AnimalMovement& dog = animal(0);
    const int taken = tally().taken;
    auto rolling = Miss();
    ASSERT_TRUE(rolling);
    // The dog must have set out first: here the food becomes unreachable during the walk, not
    // before it.
    ASSERT_TRUE(harness.StepUntil([&] { return dog.shouldMove; }, 10)) << "on its way";
    harness.Step(5);
    rolling->transform().SetPosition({-9.5f, 0.2f, 3});
    ASSERT_TRUE(harness.StepUntil([&] { return !busy(dog); }, 120));
    // Watches for another second after the dog is freed, in case the food is still eaten late.
    harness.Step(60);
    EXPECT_TRUE(rolling) << "eaten from afar";
    EXPECT_EQ(tally().taken, taken);
    EXPECT_FALSE(busy(dog));
}

TEST_F(Animals, AnAnimalWhoseFoodGoesOnTheWayTurnsBackAndIsFreedASecondLater) {
    PlayWith("Dog");
    ParkAll();
    AnimalMovement& dog = animal(0);
    const int taken = tally().taken;
    auto food = Miss();
    ASSERT_TRUE(harness.StepUntil([&] { return dog.shouldMove; }, 10)) << "on its way";
    harness.Step(5);
    // The message must not be in the log yet, or finding it below would prove nothing about the
    // lost food.
    ASSERT_FALSE(harness.Logged("AnimalMovements"));
    engine::Object::Destroy(&food->gameObject());
    harness.Step(2);
    EXPECT_TRUE(harness.Logged("AnimalMovements"));
    EXPECT_TRUE(dog.agent->isStopped);
    EXPECT_FALSE(dog.shouldMove);
    // Read only after the loss has been noticed, so the second until the dog is freed starts about
    // here.
    const double lost = engine::Time::time();
    ASSERT_TRUE(harness.StepUntil([&] { return !busy(dog); }, 120));
    EXPECT_NEAR(engine::Time::time() - lost, 1.0, 2.5 / 60);
    EXPECT_NEAR(dog.transform().eulerAngles().y, 180.0f, 0.5f);
    EXPECT_EQ(tally().taken, taken) << "what the animal did not eat is not counted";
}

TEST_F(Animals, WithNoFreeAnimalAMissLiesUntilItsDestructionEightSecondsAfterTheThrow) {
    // A new animal on its way to the front spot is busy; so is one still waiting for that spot.
    for (const char* obstacles : {"Dog", "Dog,Cat"}) {
        SCOPED_TRACE(obstacles);
        PlayWith(obstacles);
        const auto thrown = ThrowItemAt(0);
        ASSERT_TRUE(thrown);
        const double thrownAt = engine::Time::time();
        engine::Ref<game::ThrowableItem> food = thrown->GetComponent<game::ThrowableItem>();
        ASSERT_TRUE(harness.StepUntil([&] { return tally().missed == 1; }, 200));
        // Stops just short of the 8 seconds, so that the checks below see the food still lying
        // there and the next wait catches it going.
        ASSERT_TRUE(harness.StepUntil([&] { return engine::Time::time() - thrownAt > 7.9; }, 1000));
        EXPECT_TRUE(food);
        EXPECT_EQ(targetOf(animal(0)), front()) << "still waiting for a throw to jump at";
        if (animals().AvailableAnimals.size() > 1) {
            EXPECT_EQ(targetOf(animal(1)), nullptr);
        }
        ASSERT_TRUE(harness.StepUntil([&] { return !food; }, 30));
        // The allowance is 0.025 s, one and a half frames.
        EXPECT_NEAR(engine::Time::time() - thrownAt, 8.0, 1.5 / 60);
        EXPECT_TRUE(animals().AvialableFoodItems.empty());
        EXPECT_EQ(tally().taken, 0);
    }
}

TEST_F(Animals, TwoMissedItemsAreEatenInTurnByOneAnimal) {
    PlayWith("Dog");
    ParkAll();
    AnimalMovement& dog = animal(0);
    const int taken = tally().taken;
    // The dog is sent for this one at once, so the second lands while it is busy and has to queue.
    auto first = Miss(0);
    auto second = Miss(6);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(animals().AvialableFoodItems.size(), 2u);
    EXPECT_EQ(targetOf(dog), &first->transform());
    ASSERT_TRUE(harness.StepUntil([&] { return !first; }, 600));
    EXPECT_TRUE(second) << "the second waits its turn";
    // Once the first item is gone the dog has no target, though it stays allocated while it turns
    // back. The next target therefore marks a new errand.
    ASSERT_TRUE(harness.StepUntil([&] { return targetOf(dog) != nullptr; }, 120));
    EXPECT_EQ(targetOf(dog), &second->transform()) << "freed after its turn, then sent on";
    ASSERT_TRUE(harness.StepUntil([&] { return !second; }, 600));
    EXPECT_EQ(tally().taken - taken, 2);
}

TEST_F(Animals, AJumpCatchesThrownFoodOnlyWhileItsColliderIsOn) {
    struct Case {
        const char* name;
        bool drawAbove5, fed;  // the jump's draw; the feeding ability is on
    } cases[] = {{"a draw above 5", true, false},
                 {"a draw of 5 or less", false, false},
                 {"a draw above 5, but the animals are fed", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both conditions count: feeding the animals keeps the collider off even when the draw
        // alone would have caught the food.
        const bool catches = c.drawAbove5 && !c.fed;
        PlayWith("Dog");
        AnimalMovement& dog = animal(0);
        ASSERT_TRUE(harness.StepUntil([&] { return At(dog, front()); }, 600));
        // The turn takes one second. After it the dog is waiting, so the next throw sets off the
        // jump.
        harness.AdvanceGameSeconds(1.1);  // its turn to the player
        const long long score = manager().currentPlayerLevelInfo.Scores;
        const float meter = game::GrumpelMeter::instance->remainingTime;
        const auto before = tally();
        // Seeded only after the waits, since a draw made during them would use up the chosen one.
        SeedNextJump(c.drawAbove5);
        if (c.fed) manager().ActivateAbility("FeedTheAnimal");
        ThrowAt(3);
        auto& catcher = *dog.GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(harness.StepUntil([&] { return dog.anim->IsInState("Jump"); }, 10));
        EXPECT_EQ(catcher.enabled(), catches);
        ASSERT_TRUE(Settle());
        // The one thrown item ends up either with the dog or in the mouth, and never counts as
        // missed.
        EXPECT_EQ(tally().taken - before.taken, catches ? 1 : 0);
        EXPECT_EQ(tally().eaten - before.eaten, catches ? 0 : 1);
        EXPECT_EQ(tally().missed, before.missed);
        if (catches) {
            // Food the animal catches neither earns points nor changes the meter.
            EXPECT_EQ(manager().currentPlayerLevelInfo.Scores, score);
            EXPECT_EQ(game::GrumpelMeter::instance->remainingTime, meter);
        }
        harness.Step(2);
        EXPECT_EQ(character().MouthOpenCounter, 0) << "the throw's outcome closes the mouth";
        EXPECT_EQ(character().faceMaterialRender->material()->mainTexture, character().naturel);
        // The collider was on at the start of the jump, so a full second from here is past its
        // time however long the throw took to settle.
        harness.AdvanceGameSeconds(1.0);
        EXPECT_FALSE(catcher.enabled()) << "on for one second after the jump";
    }
}

TEST_F(Animals, AThrowReleasesTheJumpOnlyIfTheTurnEndsWithinASecondOfIt) {
    PlayWith("Dog");
    ASSERT_TRUE(harness.StepUntil([&] { return At(animal(0), front()); }, 600));
    // The first level only measures: arrival plus the one-second turn, counted from the reset. The
    // later levels spawn the same dog, so its turn is expected to end at the same moment.
    const double turned = sinceReset() + 1.0;  // when it has turned to the player and starts to wait
    // One lead on each side of the one-second limit: 0.6 s still releases the jump, 1.4 s has
    // lapsed by then.
    for (double lead : {0.6, 1.4}) {
        SCOPED_TRACE(testing::Message() << "notified " << lead << " s before the turn ends");
        PlayWith("Dog");
        AnimalMovement& dog = animal(0);
        // The throw's notification comes a few frames after the swipe starts.
        ASSERT_TRUE(harness.StepUntil([&] { return sinceReset() >= turned - lead - 4.0 / 60; }, 600));
        ThrowAt(3);
        ASSERT_TRUE(harness.StepUntil([&] { return dog.FirstThrowAfterNewAnimal; }, 10));
        EXPECT_NEAR(turned - sinceReset(), lead, 2.5 / 60);
        const bool jumps = lead < 1.0;
        // Runs to 0.1 s past the end of the turn, when a throw that still counts has started the
        // jump.
        harness.AdvanceGameSeconds(turned - sinceReset() + 0.1);
        EXPECT_EQ(dog.anim->IsInState("Jump"), jumps);
        if (!jumps) {
            harness.AdvanceGameSeconds(2.0);
            EXPECT_TRUE(dog.FirstAct) << "it waits for the next throw";
            ThrowAt(3);
            EXPECT_TRUE(harness.StepUntil([&] { return dog.anim->IsInState("Jump"); }, 10));
        }
    }
}

TEST_F(Animals, WithSoundEffectsOffNoAnimalOrBirdCalls) {
    PlayWith("Dog,Bird");
    // Set before the dog walks to its spot, so that calls on the way and on arrival are covered
    // too.
    game::SoundManager::SetSoundSetting(1);
    AnimalMovement& dog = animal(0);
    ParkAll();  // its arrival call would come here
    auto food = Miss();
    ASSERT_TRUE(harness.StepUntil([&] { return !food; }, 600)) << "eaten, silently";
    engine::GameObject& bird = *engine::GameObject::Find("Bird");
    ASSERT_TRUE(bird.GetComponent<game::birdSound>());
    // Dropped from just above the bird, a hit that makes it call when effects are on.
    ASSERT_NE(
        engine::Instantiate(engine::Template::Find("Food/Apple"),
                            bird.transform().position() + Vec3(0.15f, 0.8f, 0), engine::Quat{1, 0, 0, 0}),
        nullptr);
    harness.AdvanceGameSeconds(1.0);
    // The whole history is empty, so the source was not even asked to play.
    EXPECT_EQ(dog.animalsound->history().size(), 0u);
    EXPECT_EQ(bird.GetComponent<engine::AudioSource>()->history().size(), 0u);
}

TEST_F(Animals, ABirdSettlesTakesNoFoodAndCallsOnlyInGameplay) {
    for (bool inGameplay : {true, false}) {
        SCOPED_TRACE(inGameplay ? "spawned in gameplay" : "spawned outside gameplay");
        PlayWith("NA");
        // Set before the spawn, so the bird goes through its whole approach outside gameplay.
        if (!inGameplay) manager().session.gameState = game::GameState::STATE_PAUSED;
        animals().SpawnAnimal("Bird");
        harness.Step();
        ASSERT_EQ(animals().transform().childCount(), 1);
        EXPECT_TRUE(animals().AvailableAnimals.empty());
        engine::GameObject& bird = animals().transform().GetChild(0)->gameObject();
        const auto& call = *bird.GetComponent<engine::AudioSource>();
        // The checks at 1.9 s and 2.1 s close in on a two-second approach. At its end the bird
        // must be exactly on its place, not merely near it.
        harness.AdvanceGameSeconds(1.9);
        EXPECT_NE(bird.transform().position(), animals().BirdPosition);
        harness.AdvanceGameSeconds(0.2);
        EXPECT_EQ(bird.transform().position(), animals().BirdPosition);
        EXPECT_EQ(call.PlayCount("Bird"), inGameplay ? 1 : 0);

        // Food dropped on it makes it call; it bounces off onto the hedge and the lawn, food for nobody.
        auto* apple =
            engine::Instantiate(engine::Template::Find("Food/Apple"),
                                animals().BirdPosition + Vec3(0.15f, 0.8f, 0), engine::Quat{1, 0, 0, 0});
        ASSERT_NE(apple, nullptr);
        // The game state decides only the call on settling. The hit adds one in both rounds: from
        // 1 to 2 in gameplay, from 0 to 1 outside it.
        ASSERT_TRUE(harness.StepUntil([&] { return call.PlayCount("Bird") == (inGameplay ? 2 : 1); }, 60));
        ASSERT_TRUE(harness.StepUntil([&] { return !animals().AvialableFoodItems.empty(); }, 300));
        harness.AdvanceGameSeconds(3);
        // No animals are available in this level, and the bird beside the food does not take it
        // either.
        EXPECT_EQ(animals().AvialableFoodItems.size(), 1u) << "the food lies untouched";
        // Removed so that the next round starts with no food on the lawn.
        engine::Object::Destroy(apple);
    }
}

}  // namespace
