/*
 * Keeps one fixed table of ability records and answers which of them matches a design-data
 * ability, a key or a shop name. Two questions are kept apart: StartingRecord picks the single
 * record whose start effects apply, while AbilityInForce tests whether the active ability carries
 * a record's effect. Lookups scan the table in order and return pointers into it, or null when
 * nothing matches, so callers must check.
 */
#include "core/Abilities.h"

#include <array>

#include "audio/SoundManager.h"
#include "core/Global.h"

namespace game {

namespace {
using A = GameData::Ability;

// Table order is precedence: an ability with several flags starts as the first record it matches.
const std::array kRecords{
    AbilityRecord{
        .key = "StreakMultiplier",
        .seconds = 10,
        .boostsStreak = true,
        .shop = {"Streak Multiplier", "Doubler", "x2 points for each food made. Last for 10 seconds"}},
    AbilityRecord{
        .key = "VaccumInhaler",
        .flag = &A::Magnet,
        .extraView = true,
        .cue = &SoundManager::PlayVacumeInHealerSound,
        .shop = {"Vacume Inhaler", "Cyclone", "Food thrown is whirled into the mouth. Last for 10 seconds"}},
    AbilityRecord{.key = "BarometerReduction",
                  .flag = &A::RedZoneShrink,
                  .meterBack = true,
                  .shop = {"Barometer Reduction", "Barometer Reducer",
                           "Instantly bring the grumpel meter back to the middle starting position"}},
    AbilityRecord{.key = "FreezMove",
                  .flag = &A::FreezMovement,
                  .freezeEffect = true,
                  .cue = &SoundManager::PlayFreezSound,
                  .shop = {"Freez Move", "Freezer", "Freezes Grumpel Mate in place for 10 seconds"}},
    AbilityRecord{
        .key = "BullsEye",
        .flag = &A::TeleportCharacter,
        .startsByKey = true,
        .cue = &SoundManager::PlayBullsEyeSound,
        .shop =
            {"Bulls Eye", "Bullseye",
             "Grumpel Mate moves automatically to the food thrown for a direct hit. Last for 10 seconds"}},
    AbilityRecord{.key = "FeedTheAnimal", .shop = {}},
};

bool Selects(const AbilityRecord& record, const A& ability) {
    // A flag replaces the key here: an ability keyed FreezMove without FreezMovement set does not
    // match that record. BullsEye goes on to the key test, so TeleportCharacter on another ability
    // does not start it.
    if (record.flag && !record.startsByKey) return ability.*record.flag;
    return ability.Key == record.key;
}
}  // namespace

std::span<const AbilityRecord> AbilityRecords() {
    return kRecords;
}

const AbilityRecord* FindAbilityRecord(std::string_view key) {
    for (const AbilityRecord& record : kRecords)
        if (record.key == key) return &record;
    return nullptr;
}

const AbilityRecord* StartingRecord(const A& ability) {
    for (const AbilityRecord& record : kRecords)
        if (Selects(record, ability)) return &record;
    return nullptr;
}

bool AbilityInForce(const std::optional<A>& active, std::string_view key) {
    const AbilityRecord* record = FindAbilityRecord(key);
    if (!active || !record) return false;
    // Ignores startsByKey, unlike Selects: an active ability with TeleportCharacter set has the
    // BullsEye effect under another key too.
    return record->flag ? (*active).*record->flag : active->Key == record->key;
}

const AbilityRecord* FindAbilityByShopName(std::string_view name) {
    // The null test comes first because FeedTheAnimal has no shop name, and comparing a
    // string_view with a null pointer is undefined.
    for (const AbilityRecord& record : kRecords)
        if (record.shop.name && name == record.shop.name) return &record;
    return nullptr;
}

std::string AbilityArt(std::string_view name) {
    return "Sprites/Abilities/" + std::string(name);
}

}  // namespace game
