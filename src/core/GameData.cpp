#include "core/GameData.h"

#include <algorithm>

namespace game {

namespace {
template <class T, class Key>
const T* FindByKey(const std::vector<T>& list, const Key& key) {
    auto it = std::find_if(list.begin(), list.end(), [&](const T& item) { return item.Key == key; });
    return it == list.end() ? nullptr : &*it;
}
}  // namespace

const GameData::LevelInfo* GameData::FindLevel(int key) const {
    return FindByKey(LevelInfos, key);
}
const GameData::Ability* GameData::FindAbility(const std::string& key) const {
    return FindByKey(Abilities, key);
}
const GameData::FoodItem* GameData::FindFoodItem(const std::string& key) const {
    return FindByKey(FoodItems, key);
}

std::vector<std::string> SplitField(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

void ReadRecord(const DocumentReader& r, GameData& d) {
    r.Read("LevelInfos", d.LevelInfos);
    r.Read("Abilities", d.Abilities);
    r.Read("Obstacles", d.Obstacles);
    r.Read("FoodItems", d.FoodItems);
    r.Read("CoinsStoreItems", d.CoinsStoreItems);
    r.Read("AbilitiesStoreItems", d.AbilitiesStoreItems);
    r.Read("GrumpelMeterCalculatorRules", d.GrumpelMeterCalculatorRules);
    r.Read("NoOfStars", d.NoOfStars);
    r.Read("streak", d.streak);
}

void ReadRecord(const DocumentReader& r, GameData::LevelInfo& d) {
    r.Read("Key", d.Key);
    r.Read("GMDeductionPerSecond", d.GMDeductionPerSecond);
    r.Read("GMDeductionPerThrow", d.GMDeductionPerThrow);
    r.Read("GMAdditionPerThrow", d.GMAdditionPerThrow);
    r.Read("TransitionSpeed", d.TransitionSpeed);
    r.Read("CharacterIdleTime", d.CharacterIdleTime);
    r.Read("Movements", d.Movements);
    r.Read("AbilityUnlocked", d.AbilityUnlocked);
    r.Read("Scene", d.Scene);
    r.Read("FoodItems", d.FoodItems);
    r.Read("Obstacles", d.Obstacles);
    r.Read("Time", d.Time);
    r.Read("TargetScore", d.TargetScore);
}

void ReadRecord(const DocumentReader& r, GameData::Ability& d) {
    r.Read("Key", d.Key);
    r.Read("Name", d.Name);
    r.Read("Description", d.Description);
    r.Read("Count", d.Count);
    r.Read("Duration", d.Duration);
    r.Read("ScoreFactor", d.ScoreFactor);
    r.Read("RedZoneShrink", d.RedZoneShrink);
    r.Read("FreezMovement", d.FreezMovement);
    r.Read("Magnet", d.Magnet);
    r.Read("SwitchCharacter", d.SwitchCharacter);
    r.Read("TeleportCharacter", d.TeleportCharacter);
}

void ReadRecord(const DocumentReader& r, GameData::FoodItem& d) {
    r.Read("Key", d.Key);
    r.Read("Name", d.Name);
    r.Read("Description", d.Description);
    r.Read("Points", d.Points);
    r.Read("Probabilty", d.Probabilty);
    r.Read("AllowedRotation", d.AllowedRotation);
}

void ReadRecord(const DocumentReader& r, GameData::Obstacle& d) {
    r.Read("Key", d.Key);
    r.Read("Name", d.Name);
    r.Read("Description", d.Description);
    r.Read("Level", d.Level);
    r.Read("Accuracy", d.Accuracy);
    r.Read("Aa", d.Aa);
}

void ReadRecord(const DocumentReader& r, GameData::GrumpelMeterCalculator& d) {
    r.Read("Key", d.Key);
    r.Read("From", d.From);
    r.Read("To", d.To);
}

void ReadRecord(const DocumentReader& r, GameData::NoOfStar& d) {
    r.Read("Key", d.Key);
    r.Read("From", d.From);
    r.Read("To", d.To);
    r.Read("Coins", d.Coins);
}

void ReadRecord(const DocumentReader& r, GameData::Streak& d) {
    r.Read("Counter", d.Counter);
    r.Read("Multiplier", d.Multiplier);
}

void ReadRecord(const DocumentReader& r, GameData::CoinsStoreItem& d) {
    r.Read("Key", d.Key);
    r.Read("Amount", d.Amount);
    r.Read("Price", d.Price);
    r.Read("Title", d.Title);
}

void ReadRecord(const DocumentReader& r, GameData::AbilitiesStoreItem& d) {
    r.Read("Key", d.Key);
    r.Read("Amount", d.Amount);
    r.Read("Price", d.Price);
    r.Read("Title", d.Title);
}

}  // namespace game
