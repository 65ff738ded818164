/*
 * Checks that the numbers the play field is built from agree with one another once a level is
 * running. Each test first calls Play, then reads the live character, thrower or manager, so a
 * failure means that data and scene have drifted apart. Seven head positions, indexed 0 to 6, tie
 * the walks and the aim swipes together: changing the layout of one means changing the others.
 */
#include <gtest/gtest.h>

#include "gameplay/FacePictures.h"
#include "support/PlayFixture.h"

namespace {

using engine::Vec3;
using testing_support::PlayFixture;

class PlayField : public PlayFixture {};

// Movement document, head positions and flight times must agree; this walks every pair on the live field.
TEST_F(PlayField, EveryWalkOfTheMovementDocumentEndsUnderTheHeadPositionItNames) {
    Play(1);
    const auto& heads = character().PossibleHeadPositions;
    const auto& walks = character().TransitionData;
    // Sizes are asserted rather than expected because the loops below index heads and walks up to
    // 6 with no further check.
    ASSERT_EQ(heads.size(), 7u);
    ASSERT_EQ(thrower().flightTimes.size(), 7u);
    ASSERT_EQ(walks.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(walks[i].size(), 7u) << "from " << i + 1;
        for (int j = 0; j < 7; ++j) {
            SCOPED_TRACE(testing::Message() << i + 1 << " to " << j + 1);
            Vec3 at = heads[i]->position();
            // Replays the walk by adding each step's offset to the starting head. "NA" ends it, so
            // from a position to itself nothing is added.
            for (const std::string& step : walks[i][j]) {
                if (step == "NA") break;
                at += game::CharacterMovement::StepOffset(step, character().TranslateDistance);
            }
            const Vec3 end = heads[j]->position();
            // Only x and z are compared; a difference in height between two heads does not fail
            // the walk.
            EXPECT_NEAR(at.x, end.x, 1e-4f);
            EXPECT_NEAR(at.z, end.z, 1e-4f);
            // Calling front() needs a list with at least one entry, so staying in place has to be
            // written as "NA" and not as an empty list.
            EXPECT_EQ(walks[i][j].front() == "NA", i == j);
        }
    }
    const Vec3 start = character().transform().position();
    EXPECT_NEAR(start.x, heads[3]->position().x, 1e-6f) << "the character starts at position 4";
    EXPECT_NEAR(start.z, heads[3]->position().z, 1e-6f);
}

// The aim that programs (and the README) use is the flick a player makes: from the food as drawn to each
// head as drawn, and the throw mechanism reads each as its own spot.
TEST_F(PlayField, TheAimSwipesAreTheFlicksFromTheFoodToEachHeadAsDrawn) {
    Play(1);
    const engine::Camera& camera = *engine::Camera::main();
    auto drawn = [&](Vec3 world) {
        return engine::Vec2(game::ThrowMechanism::StagePoint(engine::Vec2(camera.WorldToScreenPoint(world))));
    };
    const engine::Vec2 food = drawn(thrower().CurrentFoodItem->transform().position());
    EXPECT_NEAR(food.x, kLaunch.x, 0.005f);
    EXPECT_NEAR(food.y, kLaunch.y, 0.005f);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "index " << i);
        const engine::Vec2 flick = drawn(character().PossibleHeadPositions[i]->position()) - food;
        EXPECT_NEAR(kAim[i].x, flick.x, 0.005f);
        EXPECT_NEAR(kAim[i].y, flick.y, 0.005f);
        EXPECT_EQ(thrower().TargetIndexFor(Vec3(kAim[i], 0)), i);
    }
}

TEST_F(PlayField, EveryFoodKindHasATemplateThatThrowsAndEveryDefaultFaceIsPacked) {
    Play(21);  // the last level throws every food
    std::set<std::string> kinds;
    for (const auto& prefab : thrower().ThrowablePrefabsFiltered) {
        kinds.insert(prefab.foodItemKey);
        EXPECT_NE(manager().gameData.FindFoodItem(prefab.foodItemKey), nullptr) << prefab.foodItemKey;
    }
    // The set drops duplicate prefabs. Each key was found among the food records above, so equal
    // counts mean that no record lacks a template, as long as record keys are unique.
    EXPECT_EQ(kinds.size(), manager().gameData.FoodItems.size());
    auto* item = thrower().CurrentFoodItemScript.Get();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->gameObject().tag(), "FoodItems");
    EXPECT_TRUE(item->rigidbody && item->itemText && item->FireEffect);
    EXPECT_EQ(item->itemText->text(), "Throw It!");
    for (game::Face face : game::kFaces) EXPECT_TRUE(game::LoadFacePicture(face)) << game::FaceName(face);
}

}  // namespace
