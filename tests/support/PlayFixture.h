#pragma once
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/PlayField.h"
#include "core/GameManager.h"
#include "engine/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "gameplay/CharacterMovement.h"
#include "gameplay/ThrowMechanism.h"
#include "gameplay/ThrowableItem.h"
#include "support/Harness.h"
#include "ui/UIManager.h"

namespace testing_support {

/// A level being played through the real start-up scene, with swipes injected as a finger makes them.
class PlayFixture : public ::testing::Test {
  protected:
    game::GameManager& manager() { return *game::GameManager::instance; }
    game::ThrowMechanism& thrower() { return *manager().throwMechanism; }
    game::CharacterMovement& character() { return *manager().character; }
    const game::GameManager::ThrowTally& tally() { return manager().throwTally; }

    /// Boots the game and starts `level` from the level selection. An endless level never ends by itself
    /// (the mood does not drain and the target is out of reach), for tests of what happens within a level.
    void Play(int level, bool endless = true) {
        engine::PlayerPrefs::SetInt("AvatarSelected", 1);
        harness.LoadScene(content::kStartupScene);
        ASSERT_TRUE(harness.AdvanceGameSeconds(1.05));
        game::UIManager::instance->OnLevelSelected(level);
        ASSERT_TRUE(
            harness.StepUntil([&] { return manager().gameState == game::GameState::STATE_GAMEPLAY; }, 10));
        if (endless) {
            manager().currentLevelInfo.GMDeductionPerSecond = 0;
            manager().currentLevelInfo.TargetScore = 1'000'000'000;
        }
        harness.Step();
    }

    /// A finger lands at `from` and lifts at `to` (stage points); returns after the frame that saw the
    /// lift (touches wait for a frame with a physics step while a throw mechanism reads them).
    void Swipe(engine::Vec2 from, engine::Vec2 to) {
        harness.TouchDown(Screen(from));
        harness.Step();
        harness.TouchUp(Screen(to));
        do harness.Step();
        while (engine::Input::touchCount() > 0 &&
               engine::Input::GetTouch(0).phase != engine::TouchPhase::Ended);
    }

    /// A swipe up from the launch zone's middle by `delta` (stage units).
    void Flick(engine::Vec2 delta) { Swipe(kLaunch, kLaunch + delta); }

    /// Flicks toward head position `index` once the next item is ready.
    void ThrowAt(int index) {
        ASSERT_TRUE(harness.StepUntil([&] { return !thrower().DelayThrow; }, 600));
        Flick(kAim[index]);
    }

    /// ThrowAt, and the item that flew: an empty handle, with a failure of the test, when the flick threw
    /// nothing (so that a test stops with a failure instead of reading past the end of the list).
    engine::Ref<engine::GameObject> ThrowItemAt(int index) {
        const std::size_t before = thrower().FoodItemsList.size();
        ThrowAt(index);
        if (thrower().FoodItemsList.size() != before + 1) {
            ADD_FAILURE() << "the flick toward position " << index << " threw nothing";
            return {};
        }
        return thrower().FoodItemsList.back();
    }

    /// Runs until every thrown item has an outcome (eaten, missed or gone).
    bool Settle(int maxFrames = 600) {
        return harness.StepUntil(
            [&] {
                for (auto& item : thrower().FoodItemsList)
                    if (item && !item->GetComponent<game::ThrowableItem>()->Destroying) return false;
                return true;
            },
            maxFrames);
    }

    /// The standing positions the character walks between from its next step on ("4": it stays put).
    void SetMovements(std::string movements) { manager().currentLevelInfo.Movements = std::move(movements); }

    /// Puts the character at standing position `position` (1 to 7), under its head position.
    void StandAt(int position) {
        const engine::Vec3 head = character().PossibleHeadPositions[position - 1]->position();
        character().transform().SetPosition({head.x, 0, head.z});
    }

    static constexpr engine::Vec2 kLaunch = content::playfield::kLaunchPoint;
    static constexpr auto kAim = content::playfield::kAimSwipes;

    Harness harness;

    /// The screen point (pixels) of a point on the portrait stage (swipes are measured there; in a
    /// portrait window of 9:16 the stage is the whole screen).
    static engine::Vec2 Screen(engine::Vec2 stagePoint) {
        const engine::Rect stage = game::ThrowMechanism::Stage();
        return {stage.x + stagePoint.x * stage.width, stage.y + stagePoint.y * stage.height};
    }
};

}  // namespace testing_support
