/*
 * Checks abilities through the live game: what starting one sets off, which keys then count as in
 * force, and whether each has its data and art. The first test is driven by a table; every row
 * edits a fresh copy of the packed ability data, activates one ability, compares sound, camera,
 * freeze effect, meter and time, and deactivates it again. Manager, meter and sound source live on
 * from row to row, so each row resets what it is about to measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/Abilities.h"
#include "core/Global.h"
#include "core/GrumpelMeter.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Sprite.h"
#include "support/PlayFixture.h"
#include "ui/UIManager.h"

namespace {

using game::GameData;
using game::Global;
using Flag = bool GameData::Ability::*;

class Abilities : public testing_support::PlayFixture {};

// Each ability starts as its record says and its readers in the play field see it while it lasts, with the
// packed design data and with data that gives an ability more flags: it then starts as the first record whose
// flag it sets (the magnet's, the meter's, the freeze's), and every reader sees every flag.
TEST_F(Abilities, EachStartsAsItsRecordSaysAndTheReadersSeeEveryFlag) {
    // Flags are pointers to bool members of GameData::Ability, which lets a row name the flags to
    // switch on or off as plain data.
    Play(1);
    auto& sounds = *game::SoundManager::instance;
    game::GrumpelMeter& meter = *game::UIManager::instance->grumpelMeter;
    const std::vector<std::string> keys{Global::StreakMultiplier,   Global::VaccumInhaler,
                                        Global::BarometerReduction, Global::FreezMove,
                                        Global::BullsEye,           Global::FeedTheAnimal};
    // The fields up to duration are input, the rest is what must be seen: cue lists the clips
    // played, view is the extra camera, freeze the character's effect, meterBack whether the meter
    // is raised, seconds the time left just after the start, and inForce the keys that must answer
    // true. A key not listed in inForce must answer false.
    struct Row {
        const char* key;
        std::vector<Flag> moreFlags, fewerFlags;
        int duration;  // -1: the packed one
        std::vector<std::string> cue;
        bool view, freeze, meterBack;
        float seconds;
        std::vector<std::string> inForce;
    };
    using A = GameData::Ability;
    // clang-format off
    const Row rows[] = {
        {"StreakMultiplier", {}, {}, 3, {}, false, false, false, 10, {"StreakMultiplier"}},
        {"VaccumInhaler", {}, {}, -1, {"Magnet"}, true, false, false, 10, {"VaccumInhaler"}},
        {"BarometerReduction", {}, {}, -1, {}, false, false, true, 3, {"BarometerReduction"}},
        {"FreezMove", {}, {}, -1, {"Freeze"}, false, true, false, 10, {"FreezMove"}},
        {"BullsEye", {}, {}, -1, {"BullsEye"}, false, false, false, 10, {"BullsEye"}},
        {"FeedTheAnimal", {}, {}, -1, {}, false, false, false, 10, {"FeedTheAnimal"}},
        {"FreezMove", {&A::Magnet}, {}, -1, {"Magnet"}, true, false, false, 10, {"VaccumInhaler", "FreezMove"}},
        {"BullsEye", {&A::RedZoneShrink}, {}, -1, {}, false, false, true, 10, {"BarometerReduction", "BullsEye"}},
        {"FeedTheAnimal", {&A::FreezMovement, &A::TeleportCharacter}, {}, -1, {"Freeze"}, false, true, false, 10,
         {"FreezMove", "BullsEye", "FeedTheAnimal"}},
        {"StreakMultiplier", {&A::Magnet}, {}, -1, {}, false, false, false, 10, {"StreakMultiplier", "VaccumInhaler"}},
        // The bull's-eye starts by its key, and its jumps come with its flag.
        {"FeedTheAnimal", {&A::TeleportCharacter}, {}, -1, {}, false, false, false, 10, {"BullsEye", "FeedTheAnimal"}},
        {"BullsEye", {}, {&A::TeleportCharacter}, -1, {"BullsEye"}, false, false, false, 10, {}},
    };
    // clang-format on
    const std::vector<GameData::Ability> packed = manager().gameData.Abilities;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " with " + std::to_string(row.moreFlags.size()) +
                     " more flags, " + std::to_string(row.fewerFlags.size()) + " fewer");
        // Assigning the packed list first undoes the previous row's edits. The reference is to the
        // manager's own list, so the changes below are what ActivateAbility works with.
        auto& abilities = manager().gameData.Abilities = packed;
        for (auto& ability : abilities) {
            if (ability.Key != row.key) continue;
            for (Flag flag : row.moreFlags) ability.*flag = true;
            for (Flag flag : row.fewerFlags) ability.*flag = false;
            // The streak multiplier's row sets 3 here and yet expects 10 seconds left, so it fails
            // if that ability starts to take its time from Duration.
            if (row.duration >= 0) ability.Duration = row.duration;
        }
        // Starts the meter at a tenth, well below the half that a meter-raising ability brings it
        // to. A row with meterBack expects 0.5 of totalTime, any other expects the 0.1 set here.
        meter.remainingTime = meter.totalTime * 0.1f;
        meter.percentage = 10;
        // playedClips is compared as a whole list, so a clip left from the previous row would make
        // this one fail.
        sounds.SpecialAbiltiesSource->ClearHistory();

        manager().ActivateAbility(row.key);
        ASSERT_TRUE(manager().activeAbility);
        EXPECT_EQ(sounds.SpecialAbiltiesSource->playedClips(), row.cue);
        EXPECT_EQ(manager().ExtraCamera->gameObject().activeSelf(), row.view);
        EXPECT_EQ(character().freezEffect->activeSelf(), row.freeze);
        EXPECT_FLOAT_EQ(meter.remainingTime, meter.totalTime * (row.meterBack ? 0.5f : 0.1f));
        EXPECT_FLOAT_EQ(manager().activeAbility->remainingTime, row.seconds);
        // Asks for all six keys, not just the expected ones. For FreezMove with the Magnet flag
        // added, VaccumInhaler and FreezMove must be true and the other four false, even though
        // only the magnet's cue and camera started.
        for (const std::string& key : keys) {
            const bool expected = std::find(row.inForce.begin(), row.inForce.end(), key) != row.inForce.end();
            EXPECT_EQ(game::AbilityInForce(manager().activeAbility, key), expected) << key;
        }

        // Ending the ability has to switch off camera and freeze effect as well; otherwise the
        // next row would find them on and blame the wrong ability.
        manager().DeActivateAbility();
        EXPECT_FALSE(manager().ExtraCamera->gameObject().activeSelf());
        EXPECT_FALSE(character().freezEffect->activeSelf());
        for (const std::string& key : keys)
            EXPECT_FALSE(game::AbilityInForce(manager().activeAbility, key)) << key;
    }
}

// Every ability the game names has its record, with its picture and, when the shop sells it, its description.
TEST_F(Abilities, EveryNamedAbilityHasItsRecordItsPictureAndItsShopText) {
    Play(1);
    for (const std::string& key :
         {Global::StreakMultiplier, Global::VaccumInhaler, Global::BarometerReduction, Global::FreezMove,
          Global::BullsEye, Global::FeedTheAnimal}) {
        const game::AbilityRecord* record = game::FindAbilityRecord(key);
        ASSERT_TRUE(record) << key;
        EXPECT_TRUE(Global::LoadAsset<std::shared_ptr<engine::Sprite>>(game::AbilityArt(key))) << key;
        const GameData::Ability* data = manager().gameData.FindAbility(key);
        // Asserted because the shop lookup below reads data->Name.
        ASSERT_TRUE(data) << key;
        // FeedTheAnimal is the one ability not sold, so looking it up by its shop name must give
        // null. For the others the pointers are compared: both lookups have to reach the very same
        // record, not an equal copy.
        const bool sold = key != Global::FeedTheAnimal;
        EXPECT_EQ(game::FindAbilityByShopName(data->Name), sold ? record : nullptr) << key;
    }
}

}  // namespace
