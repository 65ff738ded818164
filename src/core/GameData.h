#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/DocumentReader.h"

namespace game {

/// How a thrown food item spins.
enum class AllowedRotations : int { Rotate_N_Revolve = 0, Rotate = 1 };

template <>
struct EnumNames<AllowedRotations> {
    static inline const std::vector<std::pair<int, std::string_view>> values{{0, "Rotate_N_Revolve"},
                                                                             {1, "Rotate"}};
};

/// The design data "Data/GameData": levels, abilities, food, meter rules, star bands and streak steps.
struct GameData {
    struct LevelInfo {
        int Key = 0;
        float GMDeductionPerSecond = 0;
        float GMDeductionPerThrow = 0;
        float GMAdditionPerThrow = 0;
        float TransitionSpeed = 0;
        float CharacterIdleTime = 0;
        std::string Movements;
        std::string AbilityUnlocked;
        std::string Scene;
        std::string FoodItems;
        std::string Obstacles;
        float Time = 0;
        std::int64_t TargetScore = 0;
    };

    struct Ability {
        std::string Key;
        std::string Name;
        std::string Description;
        int Count = 0;
        int Duration = 0;
        int ScoreFactor = 0;
        bool RedZoneShrink = false;
        bool FreezMovement = false;
        bool Magnet = false;
        bool SwitchCharacter = false;
        bool TeleportCharacter = false;
        // Run-time state, not part of the document.
        float remainingTime = 0;
        bool ActiveUntillDrop = false;

        /// Starts the countdown from `Duration`; a duration of 0 lasts until the level ends.
        void Setup() {
            remainingTime = static_cast<float>(Duration);
            ActiveUntillDrop = Duration == 0;
        }
    };

    struct FoodItem {
        std::string Key;
        std::string Name;
        std::string Description;
        int Points = 0;
        int Probabilty = 0;
        AllowedRotations AllowedRotation = AllowedRotations::Rotate_N_Revolve;
    };

    struct Obstacle {
        std::string Key;
        std::string Name;
        std::string Description;
        int Level = 0;
        float Accuracy = 0;
        std::string Aa;
    };

    struct GrumpelMeterCalculator {
        std::string Key;
        float From = 0;
        float To = 0;
    };

    struct NoOfStar {
        int Key = 0;
        int From = 0;
        int To = 0;
        int Coins = 0;
    };

    struct Streak {
        int Counter = 0;
        int Multiplier = 0;
    };

    struct CoinsStoreItem {
        int Key = 0;
        std::string Amount;
        std::string Price;
        std::string Title;
    };

    struct AbilitiesStoreItem {
        nlohmann::json Key;
        std::string Amount;
        std::string Price;
        std::string Title;
    };

    std::vector<LevelInfo> LevelInfos;
    std::vector<Ability> Abilities;
    std::vector<Obstacle> Obstacles;
    std::vector<FoodItem> FoodItems;
    std::vector<CoinsStoreItem> CoinsStoreItems;
    std::vector<AbilitiesStoreItem> AbilitiesStoreItems;
    std::vector<GrumpelMeterCalculator> GrumpelMeterCalculatorRules;
    std::vector<NoOfStar> NoOfStars;
    std::vector<Streak> streak;

    /// The first level whose `Key` is `key`, or null.
    const LevelInfo* FindLevel(int key) const;
    /// The first ability whose `Key` is `key`, or null.
    const Ability* FindAbility(const std::string& key) const;
    /// The first level whose completion grants the ability `key`; null when none does.
    const LevelInfo* FindLevelUnlocking(const std::string& key) const;
    /// The first food kind whose `Key` is `key`, or null.
    const FoodItem* FindFoodItem(const std::string& key) const;
};

/// The parts of a list member such as `LevelInfo.FoodItems` ("Apple,Pie"), split at every `separator` with no
/// trimming: keys are compared exactly. An empty text is one empty part.
std::vector<std::string> SplitField(std::string_view text, char separator = ',');

DOCUMENT_FIELDS(GameData::LevelInfo, Key, GMDeductionPerSecond, GMDeductionPerThrow, GMAdditionPerThrow,
                TransitionSpeed, CharacterIdleTime, Movements, AbilityUnlocked, Scene, FoodItems, Obstacles,
                Time, TargetScore)
DOCUMENT_FIELDS(GameData::Ability, Key, Name, Description, Count, Duration, ScoreFactor, RedZoneShrink,
                FreezMovement, Magnet, SwitchCharacter, TeleportCharacter)
DOCUMENT_FIELDS(GameData::FoodItem, Key, Name, Description, Points, Probabilty, AllowedRotation)
DOCUMENT_FIELDS(GameData::Obstacle, Key, Name, Description, Level, Accuracy, Aa)
DOCUMENT_FIELDS(GameData::GrumpelMeterCalculator, Key, From, To)
DOCUMENT_FIELDS(GameData::NoOfStar, Key, From, To, Coins)
DOCUMENT_FIELDS(GameData::Streak, Counter, Multiplier)
DOCUMENT_FIELDS(GameData::CoinsStoreItem, Key, Amount, Price, Title)
DOCUMENT_FIELDS(GameData::AbilitiesStoreItem, Key, Amount, Price, Title)
DOCUMENT_FIELDS(GameData, LevelInfos, Abilities, Obstacles, FoodItems, CoinsStoreItems, AbilitiesStoreItems,
                GrumpelMeterCalculatorRules, NoOfStars, streak)

}  // namespace game
