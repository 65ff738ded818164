/*
 * Checks how JSON documents turn into game records and back, and whether the packed ones agree
 * with each other. ParseDocument either yields a filled record or throws a DocumentError whose
 * text names the document and the faulty member, so the failure tests compare messages instead of
 * catching bare exceptions. Writing is checked by round trip: parse, write, parse again and
 * compare. The tests that load packed assets create a Harness first and then cross-check levels,
 * foods, abilities, shop items and player progress by key. The last test takes a valid movement
 * table, shortens one walk and expects the refusal to point at it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/GameData.h"
#include "core/GameDataCheck.h"
#include "core/Global.h"
#include "core/PlayerAttribute.h"
#include "core/ShopData.h"
#include "engine/prefs/BoundedJson.h"
#include "support/Harness.h"
#include "ui/ShopUIPanel.h"

namespace {

using game::DocumentError;
using game::GameData;
using game::ParseDocument;
using game::PlayerAttribute;
using game::PlayerLevel;
using game::ShopCurrency;
using game::ShopData;

// Turns the outcome of a parse into text that can be compared. The fixed "no error" result makes a
// document that was wrongly accepted show up as a plain mismatch, while an exception of another
// type escapes and fails the test.
std::string ErrorOf(const std::string& text) {
    try {
        ParseDocument<GameData>(text, "Data/GameData");
    } catch (const DocumentError& error) {
        return error.what();
    }
    return "no error";
}

TEST(Documents, MembersAreReadByTheirRules) {
    // Unknown members are placed at the top level and inside a list entry, the latter with nested
    // content, because neither may disturb the known members beside them.
    const auto data = ParseDocument<GameData>(R"({
        "LevelInfos": [{"Key": 3, "Scene": "Garden", "TargetScore": 9000000000, "Unknown": {"deep": [1]}},
                       {"Key": 4}],
        "FoodItems": [{"Key": "Apple", "AllowedRotation": "Rotate"}, {"Key": "Pie", "AllowedRotation": 0}],
        "Abilities": [{"Key": "FreezMove", "Duration": 10, "FreezMovement": true}],
        "streak": [{"Counter": 3, "Multiplier": 1}],
        "AbilitiesStoreItems": [{"Key": {"any": "value"}}],
        "NewTopLevelMember": true
    })",
                                              "Data/GameData");
    // Fatal on purpose, since the lines below index both entries.
    ASSERT_EQ(data.LevelInfos.size(), 2u);
    EXPECT_EQ(data.LevelInfos[0].TargetScore, 9000000000LL) << "above the 32-bit range, read exactly";
    EXPECT_EQ(data.LevelInfos[1].Scene, "") << "absent members keep their defaults";
    EXPECT_EQ(data.LevelInfos[1].Time, 0.0f);
    // An enumeration may be given by name or by number: the name "Rotate" and the number 0 both
    // resolve, the latter to Rotate_N_Revolve.
    EXPECT_EQ(data.FoodItems[0].AllowedRotation, game::AllowedRotations::Rotate);
    EXPECT_EQ(data.FoodItems[1].AllowedRotation, game::AllowedRotations::Rotate_N_Revolve);
    EXPECT_TRUE(data.Abilities[0].FreezMovement);
    EXPECT_TRUE(data.NoOfStars.empty()) << "a missing list stays absent";
    // This Key holds an object instead of plain text; it is kept as it stands and can be indexed
    // by its own member names.
    EXPECT_EQ(data.AbilitiesStoreItems[0].Key["any"], "value");

    // Each text is spliced into the document as raw JSON, so the inner quotes of the second one
    // are part of it. The number 2 and the name "Coins" must give the same currency.
    for (const char* currency : {R"(2)", R"("Coins")"}) {
        const auto shop = ParseDocument<ShopData>(
            std::string(R"({"ShopItems":[{"Currency":)") + currency + "}]}", "Data/ShopData");
        EXPECT_EQ(shop.ShopItems.at(0).Currency, ShopCurrency::Coins) << currency;
    }
}

TEST(Documents, FaultsNameTheDocumentAndTheMember) {
    // The path in a message counts list entries from 0, so a fault in the second level reads
    // LevelInfos[1]. 2147483648 is one above the largest 32-bit integer and is refused instead of
    // wrapping round. In the syntax case the parser stops at the closing brace after the trailing
    // comma, which is the 15th character of the third line.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"LevelInfos": [{"Key": 1}, {"TargetScore": "lots"}]})",
         "Data/GameData: member 'LevelInfos[1].TargetScore' must be a 64-bit integer, found a string"},
        {R"({"LevelInfos": [{"Key": 2147483648}]})",
         "Data/GameData: member 'LevelInfos[0].Key' must be a 32-bit integer, found a number"},
        {R"({"LevelInfos": [{"Key": 1.5}]})",
         "Data/GameData: member 'LevelInfos[0].Key' must be a 32-bit integer, found a fractional number"},
        {R"({"Abilities": [{"Magnet": 1}]})",
         "Data/GameData: member 'Abilities[0].Magnet' must be true or false, found a number"},
        {R"({"FoodItems": [{"AllowedRotation": "Spin"}]})",
         "Data/GameData: member 'FoodItems[0].AllowedRotation' must be one of Rotate_N_Revolve (0), Rotate "
         "(1), "
         "found \"Spin\""},
        {R"({"streak": {"Counter": 1}})", "Data/GameData: member 'streak' must be a list, found an object"},
        {"{\n  \"LevelInfos\": [\n    {\"Key\": 1,}\n  ]\n}",
         "Data/GameData: not valid JSON at line 3, column 15"},
        {"[1, 2]", "Data/GameData: the document must be one JSON object"},
    };
    // The whole message is compared, so a change in wording, path or order of the allowed names
    // fails here as well.
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

// Every reader of a packed document stops with one line at a document nested past the limit (which would
// overflow the stack when its value is copied or destroyed) or larger than it, whatever its kind.
TEST(Documents, DocumentsNestedTooDeepOrTooLargeStopWithOneLine) {
    // The brackets are balanced, which leaves the depth as the one thing wrong with this text.
    const std::string deepList = std::string(1000000, '[') + std::string(1000000, ']');
    // Builds 100000 objects, each the member "a" of the one around it, with the number 1
    // innermost. Depth has to be counted for objects as well as for lists.
    const std::string deepObjects = [] {
        std::string text;
        for (int i = 0; i < 100000; ++i) text += R"({"a":)";
        return text + "1" + std::string(100000, '}');
    }();
    // The nesting hides in a member that the record does not know. The outer object, the level
    // list and the level entry already make 3 levels, so the 64 lists reach 67. Skipping unknown
    // members must not skip the depth check.
    const std::string deepMember =
        R"({"LevelInfos": [{"Key": 1, "x": )" + std::string(64, '[') + std::string(64, ']') + "}]}";
    // One flat string, so depth plays no part. The nine characters around the spaces push the text
    // just past kMaxBytes.
    const std::string large = R"({"x": ")" + std::string(engine::JsonLimits::kMaxBytes, ' ') + R"("})";
    using Reader = std::function<void(const std::string&)>;
    // std::function gives readers with different result types one signature, so a single loop can
    // run them. The results are dropped, since the error alone matters here.
    const std::pair<const char*, Reader> readers[] = {
        {"Data/GameData", [](const std::string& t) { ParseDocument<GameData>(t, "Data/GameData"); }},
        {"Data/ShopData", [](const std::string& t) { ParseDocument<ShopData>(t, "Data/ShopData"); }},
        {"Data/PlayerData",
         [](const std::string& t) { ParseDocument<PlayerAttribute>(t, "Data/PlayerData"); }},
        {"Data/TransitionData",
         [](const std::string& t) { game::ParseMovementTable(t, "Data/TransitionData"); }},
    };
    // Pointers keep these texts, some of them megabytes long, from being copied into the table.
    const std::pair<const std::string*, const char*> texts[] = {
        {&deepList, "nests lists or objects deeper than 64 levels"},
        {&deepObjects, "nests lists or objects deeper than 64 levels"},
        {&deepMember, "nests lists or objects deeper than 64 levels"},
        {&large, "is larger than 4194304 bytes"},
    };
    for (const auto& [document, read] : readers)
        for (const auto& [text, problem] : texts) {
            // Cut to 40 characters, or a failure would print millions of brackets.
            SCOPED_TRACE(std::string(document) + ": " + text->substr(0, 40));
            // Set anew for each pair, so that a message from an earlier reader cannot stand in for
            // one that was never thrown.
            std::string message = "no error";
            try {
                read(*text);
            } catch (const DocumentError& error) {
                message = error.what();
            }
            EXPECT_EQ(message, std::string(document) + ": " + problem);
        }
    // At the limit a document still reads.
    EXPECT_NO_THROW(engine::ParseBoundedJson(std::string(64, '[') + std::string(64, ']')));
    // The limit is inclusive: 64 levels pass and 65 do not. The bounded parser reports this with
    // its own JsonLimitError, while the document readers above report it as a DocumentError with
    // the document's name in front.
    EXPECT_THROW(engine::ParseBoundedJson(std::string(65, '[') + std::string(65, ']')),
                 engine::JsonLimitError);
}

TEST(Documents, ListMembersSplitAtEverySeparatorWithoutTrimming) {
    using Parts = std::vector<std::string>;
    // Comma is the default separator.
    EXPECT_EQ(game::SplitField("Apple,Pie"), (Parts{"Apple", "Pie"}));
    // The space before Pie stays part of the key, and the trailing comma adds an empty third part.
    // A key written with a stray space would therefore not equal the plain one.
    EXPECT_EQ(game::SplitField("Apple, Pie,"), (Parts{"Apple", " Pie", ""}));
    // Empty text gives one empty part, not an empty list, so a loop over the result runs at least
    // once.
    EXPECT_EQ(game::SplitField(""), (Parts{""}));
    EXPECT_EQ(game::SplitField("FreezMove~3", '~'), (Parts{"FreezMove", "3"}));
}

TEST(Documents, UpdateValuesFromKeepsTheBetterValuesOnlyWhenAsked) {
    // The values are LevelID, Unlocked, Stars, Scores and BestScore in that order. The sources
    // below carry LevelID 9 while the expected records keep 5: the identity of the target is not
    // overwritten.
    const PlayerLevel own(5, false, 2, 300, 400);
    const struct {
        PlayerLevel src;
        bool improvedOnly;
        PlayerLevel expected;
    } cases[] = {
        {{9, true, 1, 100, 200}, true, {5, true, 2, 300, 400}},     // worse: only Unlocked taken
        {{9, true, 3, 500, 400}, true, {5, true, 3, 500, 400}},     // better stars and score, tie on best
        {{9, false, 3, 900, 900}, false, {5, false, 2, 300, 400}},  // not improved-only: Unlocked only
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh clone, because the update changes the record in place and
        // would otherwise carry over into the next case.
        PlayerLevel level = own.GetClone();
        level.UpdateValuesFrom(c.src, c.improvedOnly);
        EXPECT_EQ(level, c.expected);
    }
}

TEST(Documents, PlayerDataIsWrittenAsOneLineWithEveryMember) {
    PlayerAttribute attribute;
    // A negative count is included so that the round trip covers signed values too.
    attribute.Boosters = {{"Coins", 7}, {"FreezMove", -1}};
    attribute.PlayerLevels = {{1, true, 3, 120, 150}, {2, false, 0, 0, 0}};
    const std::string text = game::ToJson(attribute);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Zeros and false are written out instead of being left to the defaults, and the members stand
    // in alphabetical order. Searching for the whole object pins both.
    EXPECT_NE(text.find(R"({"BestScore":0,"LevelID":2,"Scores":0,"Stars":0,"Unlocked":false})"),
              std::string::npos)
        << text;
    const auto back = ParseDocument<PlayerAttribute>(text, "PlayerData.JSON");
    EXPECT_EQ(back.Boosters, attribute.Boosters);
    EXPECT_EQ(back.PlayerLevels, attribute.PlayerLevels);
}

// Where `written` lacks a member of `stored` or holds another value (numbers compared as float), that
// member's path; empty when every member of `stored` is there.
std::string FirstMismatch(const nlohmann::json& stored, const nlohmann::json& written,
                          const std::string& path) {
    // The walk follows the members of `stored` alone, so extra members in `written` are accepted.
    // A stored {"Key":1} matches a written {"Key":1,"Time":0}, since a record also writes the
    // defaults that the document left out.
    if (stored.is_object()) {
        for (const auto& [key, value] : stored.items()) {
            // Checked before the recursion, which indexes `written` by this key and needs it to
            // exist.
            if (!written.is_object() || !written.contains(key)) return path + "." + key + " is not written";
            if (auto mismatch = FirstMismatch(value, written[key], path + "." + key); !mismatch.empty())
                return mismatch;
        }
        return {};
    }
    if (stored.is_array()) {
        // Entries are compared by position, so the lengths have to agree first; this also keeps
        // the index below within `written`.
        if (!written.is_array() || written.size() != stored.size()) return path + " is not the same list";
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (auto mismatch = FirstMismatch(stored[i], written[i], path + "[" + std::to_string(i) + "]");
                !mismatch.empty())
                return mismatch;
        return {};
    }
    // A stored 0.1 is read as a double, but a float field gives back about 0.100000001. As doubles
    // the two differ, as floats they are equal. Values that are not both numbers must match
    // exactly.
    const bool same = stored.is_number() && written.is_number() ? stored.get<float>() == written.get<float>()
                                                                : stored == written;
    return same ? std::string() : path + " is written as " + written.dump();
}

// Each record's one list of fields both reads and writes: a member the list misses would be dropped here.
TEST(Documents, PackedDocumentsAreWrittenBackWithEveryMemberTheyHold) {
    testing_support::Harness harness;
    // The record argument serves to name the type: its content is replaced by the parse, and
    // decltype picks the same type for the second one.
    auto check = [](const char* path, auto record) {
        const std::string text = game::Global::LoadAsset<engine::TextAsset>(path).text;
        record = ParseDocument<decltype(record)>(text, path);
        const nlohmann::json written = game::DocumentValue(record);
        // The raw document is compared with what was written, not with the parsed record, because
        // a member the record ignores would be missing from both sides of a record comparison.
        EXPECT_EQ(FirstMismatch(game::ParseJson(text, path), written, path), "");
        const auto again = ParseDocument<decltype(record)>(written.dump(), path);
        // Here the comparison is exact: once values have passed through the record, another round
        // must not change them further.
        EXPECT_EQ(game::DocumentValue(again), written) << path << " reads back as written";
    };
    check("Data/GameData", GameData{});
    check("Data/ShopData", ShopData{});
    check("Data/PlayerData", PlayerAttribute{});
}

// The packed documents are content, but the game relies on their rules holding together.
TEST(Documents, PackedDocumentsAreConsistent) {
    testing_support::Harness harness;
    auto read = [](const char* path) { return game::Global::LoadAsset<engine::TextAsset>(path); };
    const auto data = ParseDocument<GameData>(read("Data/GameData").text, "Data/GameData");
    const auto shop = ParseDocument<ShopData>(read("Data/ShopData").text, "Data/ShopData");
    const auto player = ParseDocument<PlayerAttribute>(read("Data/PlayerData").text, "Data/PlayerData");
    // Only the presence of the movement table is checked here; its content has a test of its own
    // below.
    ASSERT_TRUE(read("Data/TransitionData"));

    ASSERT_GE(data.LevelInfos.size(), 3u);
    // Duplicate keys collapse in the set, so its size falls below the number of levels if two
    // share a key.
    std::set<int> levelKeys;
    for (const auto& level : data.LevelInfos) {
        levelKeys.insert(level.Key);
        EXPECT_TRUE(std::any_of(player.PlayerLevels.begin(), player.PlayerLevels.end(),
                                [&](const PlayerLevel& p) { return p.LevelID == level.Key; }))
            << "level " << level.Key << " has no progress record";
        // SplitField does not trim, so a space after a comma in FoodItems would make the lookup
        // fail here.
        for (const std::string& key : game::SplitField(level.FoodItems))
            EXPECT_NE(data.FindFoodItem(key), nullptr) << "level " << level.Key << " food '" << key << "'";
        EXPECT_GT(level.Time, 0.0f);
        EXPECT_GT(level.TargetScore, 0);
    }
    EXPECT_EQ(levelKeys.size(), data.LevelInfos.size()) << "level keys are unique";
    EXPECT_TRUE(player.PlayerLevels.at(0).Unlocked);

    for (const char* key : {"StreakMultiplier", "VaccumInhaler", "BarometerReduction", "FreezMove",
                            "BullsEye", "FeedTheAnimal"})
        EXPECT_NE(data.FindAbility(key), nullptr) << key;
    // A key alone does not carry the effect. These flags are separate members that default when
    // absent, so each is checked against the key that relies on it.
    EXPECT_TRUE(data.FindAbility("VaccumInhaler")->Magnet);
    EXPECT_TRUE(data.FindAbility("BarometerReduction")->RedZoneShrink);
    EXPECT_TRUE(data.FindAbility("FreezMove")->FreezMovement);
    EXPECT_TRUE(data.FindAbility("BullsEye")->TeleportCharacter);
    // BarometerReduction and FeedTheAnimal are left out of the duration check, so their values are
    // free to differ.
    for (const char* key : {"StreakMultiplier", "VaccumInhaler", "FreezMove", "BullsEye"})
        EXPECT_EQ(data.FindAbility(key)->Duration, 10) << key;

    const auto red =
        std::find_if(data.GrumpelMeterCalculatorRules.begin(), data.GrumpelMeterCalculatorRules.end(),
                     [](const auto& zone) { return zone.Key == "Red"; });
    // Fatal, because the iterator is dereferenced in the loop below.
    ASSERT_NE(red, data.GrumpelMeterCalculatorRules.end());
    // The red zone has to begin below half of the level's time: for a Time of 60 its From must be
    // less than 30.
    for (const auto& level : data.LevelInfos)
        EXPECT_LT(red->From, level.Time / 2) << "level " << level.Key << " would be lost at once";
    // Both ends of a band count as inside it. Bands 0 to 40 and 42 to 100 would fail at 41, while
    // overlapping bands pass.
    for (int percent = 0; percent <= 100; ++percent)
        EXPECT_TRUE(std::any_of(data.NoOfStars.begin(), data.NoOfStars.end(),
                                [&](const auto& band) { return band.From <= percent && percent <= band.To; }))
            << percent << " % is in no star band";
    EXPECT_GE(data.streak.size(), 3u);

    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(shop.ShopItems.empty());
    auto picture = [](const std::string& path) {
        return game::Global::LoadAsset<std::shared_ptr<engine::Sprite>>(path) != nullptr;
    };
    for (const auto& item : shop.ShopItems) {
        EXPECT_TRUE(picture("Sprites/" + std::string(game::CurrencyKey(item.Currency))))
            << "currency picture";
        // Ability items are identified by SubKey and take their picture from the Abilities folder;
        // the others use Key for the picture and must bring a price label.
        if (item.Key == "Abilities") {
            const auto* ability = data.FindAbility(item.SubKey);
            ASSERT_NE(ability, nullptr) << item.SubKey;
            // The description is looked up by the ability's Name, not its Key, so renaming an
            // ability in GameData also needs a matching description in the shop panel.
            EXPECT_TRUE(game::ShopUIPanel::DescriptionFor(ability->Name))
                << item.SubKey << " is named '" << ability->Name << "', which has no description in the shop";
            EXPECT_TRUE(picture("Sprites/Abilities/" + item.SubKey)) << item.SubKey;
        } else {
            EXPECT_FALSE(item.localCurrency.empty())
                << item.Key << " " << item.Value << " shows no price label";
            EXPECT_TRUE(picture("Sprites/" + item.Key)) << item.Key;
        }
    }
}

}  // namespace

namespace {

// The character waits only on spots, so every walk must end on the spot it names; the packed table does, and
// a walk that stops a step short is refused with its place in the table.
TEST(Documents, EveryWalkEndsOnTheSpotItNames) {
    testing_support::Harness harness;
    const auto text = game::Global::LoadAsset<engine::TextAsset>("Data/TransitionData").text;
    // Not const, because one walk is shortened further down after the untouched table has passed.
    game::MovementTable table = game::ParseMovementTable(text, "Data/TransitionData");
    EXPECT_NO_THROW(game::CheckWalksEndOnTheirSpots(table, "Data/TransitionData"));
    // Indices count from 0 and spots from 1, so entry [0][6] is the walk from spot 1 to spot 7.
    ASSERT_GE(table.size(), 7u);
    table[0][6].pop_back();  // from spot 1 to spot 7, one step short
    try {
        game::CheckWalksEndOnTheirSpots(table, "Data/TransitionData");
        // ADD_FAILURE records the failure without throwing, so the handler below does not pick it
        // up.
        ADD_FAILURE() << "a walk that stops short was accepted";
    } catch (const DocumentError& error) {
        EXPECT_NE(std::string(error.what()).find("member '[0][6]' must end on spot 7"), std::string::npos)
            << error.what();
    }
}

}  // namespace
