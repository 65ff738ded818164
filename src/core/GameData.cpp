/*
 * Looks up design-data entries by key and splits packed list fields. Searches return the first
 * match as a pointer into the GameData's own vectors, or null, so a result must not be kept past a
 * change to those lists. SplitField works on text alone.
 */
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
// Without a '~' the whole text is compared, so an empty `key` matches a level whose
// AbilityUnlocked is empty.
const GameData::LevelInfo* GameData::FindLevelUnlocking(const std::string& key) const {
    // "Key~count": the ability and the stock the level's completion gives.
    for (const LevelInfo& level : LevelInfos)
        if (level.AbilityUnlocked.substr(0, level.AbilityUnlocked.find('~')) == key) return &level;
    return nullptr;
}
const GameData::FoodItem* GameData::FindFoodItem(const std::string& key) const {
    return FindByKey(FoodItems, key);
}

std::vector<std::string> SplitField(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        // "Apple,Pie" gives "Apple" as start moves from 0 to 6, then "Pie"; a trailing separator
        // adds an empty last part.
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace game
