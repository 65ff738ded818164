#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "content/FoodTemplates.h"
#include "core/GameData.h"
#include "core/Global.h"
#include "core/PlayerAttribute.h"
#include "core/ShopData.h"
#include "engine/object/Template.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/Harness.h"

namespace {

using game::GameData;
using game::ParseDocument;

// The levels as packed: what they name exists in the game, and every ability a player cannot use at first
// is granted by exactly one level, while no level grants one that is open from the start (the grant would
// never apply).
TEST(LevelContent, EveryLevelNamesWhatTheGameHasAndUnlocksWhatStartsLocked) {
    testing_support::Harness harness;
    auto read = [](const char* path) { return game::Global::LoadAsset<engine::TextAsset>(path).text; };
    const auto data = ParseDocument<GameData>(read("Data/GameData"), "Data/GameData");
    const auto player = ParseDocument<game::PlayerAttribute>(read("Data/PlayerData"), "Data/PlayerData");
    std::set<std::string> foods;
    for (const auto& prefab : content::FoodPrefabs()) foods.insert(prefab.foodItemKey);

    ASSERT_GE(data.LevelInfos.size(), 20u);
    std::map<std::string, int> grantedBy;
    std::set<std::string> worlds;
    for (const auto& level : data.LevelInfos) {
        SCOPED_TRACE(testing::Message() << "level " << level.Key);
        worlds.insert(level.Scene);
        EXPECT_TRUE(engine::SceneManager::HasScene(level.Scene)) << level.Scene;
        for (const std::string& food : game::SplitField(level.FoodItems))
            EXPECT_TRUE(foods.count(food)) << food;
        if (level.Obstacles != "NA") {
            for (const std::string& animal : game::SplitField(level.Obstacles))
                EXPECT_TRUE(engine::Resources::Load<engine::Template>("Animals/" + animal)) << animal;
        }
        if (level.AbilityUnlocked == "NA") continue;
        const auto parts = game::SplitField(level.AbilityUnlocked, '~');
        ASSERT_EQ(parts.size(), 2u) << level.AbilityUnlocked;
        EXPECT_NE(data.FindAbility(parts[0]), nullptr) << parts[0];
        EXPECT_GT(std::stoi(parts[1]), 0) << level.AbilityUnlocked;
        EXPECT_TRUE(grantedBy.emplace(parts[0], level.Key).second)
            << parts[0] << " is granted again after level " << grantedBy[parts[0]];
    }
    EXPECT_EQ(worlds.size(), 3u);
    for (const auto& ability : data.Abilities) {
        const auto start = player.Boosters.find(ability.Key);
        ASSERT_NE(start, player.Boosters.end()) << ability.Key;
        if (start->second < 0) {
            EXPECT_TRUE(grantedBy.count(ability.Key))
                << ability.Key << " starts locked and no level grants it";
        } else {
            EXPECT_FALSE(grantedBy.count(ability.Key)) << "level " << grantedBy[ability.Key] << " grants "
                                                       << ability.Key << ", which starts unlocked";
        }
    }
}

// Level 1 forgives a learner: seven misses in a row over its first ten seconds still leave the meter above
// the red limit.
TEST(LevelContent, TheFirstLevelOutlastsSevenMissesInARow) {
    testing_support::Harness harness;
    const auto data = ParseDocument<GameData>(
        game::Global::LoadAsset<engine::TextAsset>("Data/GameData").text, "Data/GameData");
    const auto* first = data.FindLevel(1);
    ASSERT_NE(first, nullptr);
    const auto red =
        std::find_if(data.GrumpelMeterCalculatorRules.begin(), data.GrumpelMeterCalculatorRules.end(),
                     [](const auto& zone) { return zone.Key == "Red"; });
    ASSERT_NE(red, data.GrumpelMeterCalculatorRules.end());
    const float meter = first->Time / 2 - 7 * first->GMDeductionPerThrow - 10 * first->GMDeductionPerSecond;
    EXPECT_GE(meter, red->From);
}

// A won level pays its score, about its target, in coins; ability packs are priced so that winning every
// level once buys one pack every one and a half to two and a half levels.
TEST(LevelContent, AbilityPacksCostAboutTwoLevelsOfCoins) {
    testing_support::Harness harness;
    auto read = [](const char* path) { return game::Global::LoadAsset<engine::TextAsset>(path).text; };
    const auto data = ParseDocument<GameData>(read("Data/GameData"), "Data/GameData");
    const auto shop = ParseDocument<game::ShopData>(read("Data/ShopData"), "Data/ShopData");
    double coins = 0, prices = 0;
    int packs = 0;
    for (const auto& level : data.LevelInfos) coins += static_cast<double>(level.TargetScore);
    for (const auto& item : shop.ShopItems) {
        if (item.Key != "Abilities") continue;
        EXPECT_EQ(item.Currency, game::ShopCurrency::Coins) << item.SubKey;
        prices += item.Cost;
        ++packs;
    }
    ASSERT_GT(packs, 0);
    const double levelsPerPack = static_cast<double>(data.LevelInfos.size()) / (coins / (prices / packs));
    EXPECT_GE(levelsPerPack, 1.5);
    EXPECT_LE(levelsPerPack, 2.5);
}

}  // namespace
