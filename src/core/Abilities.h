#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/GameData.h"

namespace game {

class SoundManager;

/// How the shop describes an ability: its `Name` in the design data, the title and the text shown.
struct AbilityShopEntry {
    const char* name = nullptr;
    const char* title = nullptr;
    const char* text = nullptr;
};

/// One ability the game knows, beside what the design data says of it (its name, how long it lasts, its
/// flags and its counts): what starts with it, what it does while it is in force, how the HUD and the shop
/// show it. Adding an ability is its record in Abilities.cpp plus its effect: a field below that the start
/// reads, or a play-field reader of `AbilityInForce` with its key.
struct AbilityRecord {
    /// Its `Key` in the design data and the name of its booster.
    std::string_view key;
    /// The design data's flag that carries its effect: any ability that sets it has the effect, and the
    /// first record (in table order) whose flag an ability sets is the one it starts as. Null: the key alone.
    bool GameData::Ability::*flag = nullptr;
    /// It starts by its key even though it has a flag (the flag then only says when its effect is in force).
    bool startsByKey = false;
    /// The countdown starts here whatever the design data's `Duration` (0: from `Duration`).
    float seconds = 0;
    /// Its start jumps a streak that is not running to the third step.
    bool boostsStreak = false;
    /// Its start shows the extra view of the whirlwind.
    bool extraView = false;
    /// Its start sets the meter back to half when below half.
    bool meterBack = false;
    /// Its start shows the character's freeze effect.
    bool freezeEffect = false;
    /// The cue its start plays (null: none).
    void (SoundManager::*cue)() = nullptr;
    /// The shop's description of it (none: the shop does not describe it).
    AbilityShopEntry shop;
};

/// Every record, in the order that decides which one an ability with several flags starts as.
std::span<const AbilityRecord> AbilityRecords();
/// The record of `key`, or null.
const AbilityRecord* FindAbilityRecord(std::string_view key);
/// The record that `ability` starts as: the first, in table order, that selects it by its key or by a flag
/// it sets; null for an ability that does nothing but be in force.
const AbilityRecord* StartingRecord(const GameData::Ability& ability);
/// The effect of `key`'s record is in force: the ability in force sets its flag (or, without one, is it).
bool AbilityInForce(const std::optional<GameData::Ability>& active, std::string_view key);
/// The record of the shop's description whose `Name` is `name`, or null.
const AbilityRecord* FindAbilityByShopName(std::string_view name);
/// Where the picture of `name` (an ability's key, or "Power", the idle ability button) is.
std::string AbilityArt(std::string_view name);

}  // namespace game
