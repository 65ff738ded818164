/*
 * Checks loaded design data against rules of meaning and throws a DocumentError at the first one
 * broken, without changing its input. A Rules object carries the document's name; the checks send
 * their conditions through it, so a failed condition ends the whole check and later lines can rely
 * on what passed before. CheckGameData goes through the shared lists first and then hands the
 * levels to CheckLevel, which looks names up in those lists. ParseMovementTable has to run before
 * a table is checked, because it guarantees the square shape that CheckLevel and
 * CheckWalksEndOnTheirSpots index into.
 */
#include "core/GameDataCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

namespace game {

namespace {

// Bounds of sane tunings, far from today's values: beyond them a level cannot be played as designed.
constexpr float kLongestIdle = 60;          // seconds the character stands between walks
constexpr float kLongestSlide = 10;         // seconds the next food takes to slide into place
constexpr float kLongestAbility = 3600;     // seconds an ability lasts
constexpr int kMostPoints = 1000000;        // points of one food
constexpr std::int64_t kMostThrows = 1000;  // throws a level may need at the best multiplier
constexpr float kShortestDrain = 5;  // seconds the meter takes to drain from its start to the red limit

// The steps the character's animations know; "NA" stands for staying put.
constexpr std::string_view kStay = "NA";
// ParseMovementTable accepts only these spellings, "NA" included, while CheckLevel refuses a walk
// that contains "NA". WalkEnd reads directions from the beginnings and endings of these words, so
// a new step must follow the same pattern to be counted.
constexpr std::array<std::string_view, 9> kSteps{
    "FRONT", "BACK", "LEFT", "RIGHT", "FRONT_LEFT", "FRONT_RIGHT", "BACK_LEFT", "BACK_RIGHT", kStay};

// Binds the document's name to the checks made on it. Arguments are evaluated before the call, so
// the member and rule texts get formatted even when the rule holds and must be valid to build in
// both cases.
class Rules {
  public:
    explicit Rules(const std::string& document) : document_(document) {}

    // Throws naming the member and the rule it breaks.
    void Require(bool holds, const std::string& member, const std::string& rule) const {
        if (!holds) throw DocumentError(document_, fmt::format("member '{}' {}", member, rule));
    }
    void Positive(float value, const std::string& member) const {
        Require(std::isfinite(value) && value > 0, member, "must be a finite number above 0");
    }
    // Above 0 and at most `most`: a duration or speed of 0 stops play, one past any sane tuning stalls it.
    void Within(float value, float most, const std::string& member, const char* unit) const {
        Require(std::isfinite(value) && value > 0 && value <= most, member,
                fmt::format("must be above 0 and at most {} {}", most, unit));
    }
    void NotNegative(float value, const std::string& member) const {
        Require(std::isfinite(value) && value >= 0, member, "must be a finite number, 0 or more");
    }
    template <class T, class Key>
    void UniqueKeys(const std::vector<T>& list, const char* member, Key T::*key) const {
        // The set refuses a key it already holds, so the later of two equal entries gets reported:
        // keys 1, 2, 1 fail at index 2.
        std::set<Key> seen;
        for (std::size_t i = 0; i < list.size(); ++i)
            Require(seen.insert(list[i].*key).second, fmt::format("{}[{}].Key", member, i),
                    "repeats the key of an earlier entry");
    }
    void NotEmpty(bool empty, const char* member) const {
        Require(!empty, member, "must list at least one entry");
    }

  private:
    // A reference, not a copy: the name must outlive the Rules object. The functions here keep to
    // that by making Rules a local beside their own `document` parameter.
    const std::string& document_;
};

// The casts matter because isspace is undefined for negative char values, which bytes outside
// ASCII can have.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// Accepts a number only when it fills the whole text apart from outer blanks: " 12 " gives 12,
// while "12x", "1.5", blank text and a value too large for int give nullopt.
std::optional<int> WholeNumber(std::string_view text) {
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty()) return std::nullopt;
    // from_chars understands a leading minus but not a plus, so the plus is stepped over here.
    const char* begin = trimmed.data() + (trimmed.front() == '+' ? 1 : 0);
    const char* end = trimmed.data() + trimmed.size();
    int value = 0;
    auto [ptr, error] = std::from_chars(begin, end, value);
    // from_chars stops quietly at the first character it cannot use; comparing `ptr` with `end` is
    // what turns "12x" into a failure instead of 12.
    if (error != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

bool NoObstacles(const std::string& obstacles) {
    // Upper-casing a copy makes "na" and "Na" count as "NA" too, whereas the ability field in
    // CheckLevel is compared with "NA" exactly.
    std::string upper = obstacles;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return obstacles.empty() || upper == "NA";
}

// Checks one level; `at` is its path in the document, such as "LevelInfos[2]", and prefixes the
// member names in errors. CheckGameData must have passed the foods, abilities, meter zones and
// streak steps first, since the sums below use their values unchecked.
void CheckLevel(const Rules& rules, const GameData& data, const GameData::LevelInfo& level,
                const std::string& at, const KnownNames& known, const GameData::GrumpelMeterCalculator* red) {
    rules.Require(level.Key >= 1, at + ".Key", "must be a level number of 1 or more");
    rules.Require(level.TargetScore > 0, at + ".TargetScore", "must be above 0");
    rules.Positive(level.Time, at + ".Time");
    rules.NotNegative(level.GMDeductionPerSecond, at + ".GMDeductionPerSecond");
    rules.NotNegative(level.GMDeductionPerThrow, at + ".GMDeductionPerThrow");
    rules.NotNegative(level.GMAdditionPerThrow, at + ".GMAdditionPerThrow");
    rules.Within(level.TransitionSpeed, kLongestSlide, at + ".TransitionSpeed", "seconds");
    rules.Within(level.CharacterIdleTime, kLongestIdle, at + ".CharacterIdleTime", "seconds");
    // The meter starts at half of `Time` and the level is lost below the red limit: it must start above it
    // and not drain there by itself before a few throws are made.
    if (red) {
        // With a Time of 60 the meter starts at 30; a red limit of 10 leaves a margin of 20.
        const float margin = level.Time * 0.5f - red->From;
        rules.Require(
            margin > 0, at + ".Time",
            fmt::format("must be more than twice the red limit ({}): the meter starts at half of it",
                        red->From));
        // Continuing that example, 5 seconds of draining must cost less than 20, so a deduction of
        // 3.9 per second passes and 4 fails.
        rules.Require(level.GMDeductionPerSecond * kShortestDrain < margin, at + ".GMDeductionPerSecond",
                      fmt::format("drains the meter from its start to the red limit in under {} seconds",
                                  kShortestDrain));
    }
    rules.Require(!level.Scene.empty(), at + ".Scene", "must name the level's scene");
    if (known.scene)
        rules.Require(known.scene(level.Scene), at + ".Scene",
                      fmt::format("names no scene: '{}'", level.Scene));
    std::int64_t bestPoints = 0;
    for (const std::string& food : SplitField(level.FoodItems)) {
        const auto* item = data.FindFoodItem(food);
        // Has to precede the use of `item`: the throw is what keeps a null pointer from being read
        // two statements later.
        rules.Require(item != nullptr, at + ".FoodItems",
                      fmt::format("names no food of 'FoodItems': '{}'", food));
        bestPoints = std::max<std::int64_t>(bestPoints, item->Points);
    }
    // Winnable in principle: its best food at the best streak reaches the target in a sane number of throws.
    std::int64_t bestMultiplier = 1;
    for (const auto& step : data.streak)
        bestMultiplier = std::max<std::int64_t>(bestMultiplier, step.Multiplier);
    // With a best food of 50 points and a best multiplier of 4, the highest target allowed is 50 *
    // 4 * 1000 = 200000. The product is taken in 64 bits because 1000000 points times 1000 throws
    // is already a billion before the multiplier. If no food was found, bestPoints is 0 and the
    // target, known to be positive, fails here.
    rules.Require(level.TargetScore <= bestPoints * bestMultiplier * kMostThrows, at + ".TargetScore",
                  fmt::format("cannot be reached in {} throws of its foods (at most {} points a throw)",
                              kMostThrows, bestPoints * bestMultiplier));
    if (!NoObstacles(level.Obstacles) && known.obstacle)
        for (const std::string& animal : SplitField(level.Obstacles))
            rules.Require(known.obstacle(animal), at + ".Obstacles",
                          fmt::format("names no animal: '{}'", animal));
    if (level.AbilityUnlocked != "NA") {
        // The first '~' splits the field: "KEY~3" gives the key "KEY" and the count 3. A second
        // '~' would stay in the count part and make it fail as a number.
        const auto tilde = level.AbilityUnlocked.find('~');
        const bool shaped = tilde != std::string::npos;
        rules.Require(shaped, at + ".AbilityUnlocked",
                      "must be \"NA\" or an ability key and a count joined by '~'");
        const std::string key = level.AbilityUnlocked.substr(0, tilde);
        rules.Require(data.FindAbility(key) != nullptr, at + ".AbilityUnlocked",
                      fmt::format("names no ability of 'Abilities': '{}'", key));
        const auto count = WholeNumber(level.AbilityUnlocked.substr(tilde + 1));
        // `count` is tested before it is read, so "KEY~" and "KEY~x" are refused in the same way
        // as "KEY~0".
        rules.Require(count && *count > 0, at + ".AbilityUnlocked", "must grant a whole count above 0");
    }
    // The character starts at its start spot and walks between the spots of the level: the table must hold
    // the steps of every walk it can take.
    std::vector<int> spots{kStartSpot};
    // Distinct spots named by the level itself. `spots` also holds the start spot and may hold
    // repeats, so its size could not show that "5,5" offers no walk.
    std::set<int> named;
    for (const auto& spot : MovementSpots(level.Movements)) {
        rules.Require(spot.has_value(), at + ".Movements",
                      fmt::format("must be standing spots joined by ',': '{}'", level.Movements));
        // Spots below 1 must be stopped here, because the table lookups below use spot - 1 as an
        // index.
        rules.Require(*spot >= 1, at + ".Movements", fmt::format("names spot {}, spots count from 1", *spot));
        spots.push_back(*spot);
        named.insert(*spot);
    }
    rules.Require(
        named.size() >= 2, at + ".Movements",
        fmt::format("must name at least two standing spots to walk between: '{}'", level.Movements));
    // Without a table the field's form has still been checked; only the walks go unchecked.
    if (!known.movements) return;
    const MovementTable& table = *known.movements;
    for (int from : spots)
        for (int to : spots) {
            if (from == to) continue;
            // The order of the conditions matters: both bounds are tested before the table is
            // indexed. Testing `to` against the number of rows is enough because rows are as long
            // as the table. An empty walk, or one holding "NA", does not count as a walk.
            const bool walk = from <= static_cast<int>(table.size()) &&
                              to <= static_cast<int>(table.size()) && !table[from - 1][to - 1].empty() &&
                              std::find(table[from - 1][to - 1].begin(), table[from - 1][to - 1].end(),
                                        kStay) == table[from - 1][to - 1].end();
            rules.Require(
                walk, at + ".Movements",
                fmt::format("needs the steps from spot {} to spot {}, which Data/TransitionData lacks", from,
                            to));
        }
}

}  // namespace

std::vector<std::optional<int>> MovementSpots(std::string_view movements) {
    std::vector<std::optional<int>> spots;
    // Blank text gives an empty list, which CheckLevel then reports as fewer than two spots.
    if (Trimmed(movements).empty()) return spots;
    for (const std::string& part : SplitField(movements)) spots.push_back(WholeNumber(part));
    return spots;
}

void CheckGameData(const GameData& data, const KnownNames& known, const std::string& document) {
    const Rules rules(document);
    // The lists that levels name come first, so that a fault is named where it is, not where it is used.
    rules.UniqueKeys(data.Abilities, "Abilities", &GameData::Ability::Key);
    for (std::size_t i = 0; i < data.Abilities.size(); ++i) {
        rules.Require(!data.Abilities[i].Key.empty(), fmt::format("Abilities[{}].Key", i),
                      "must not be empty");
        // Zero is allowed here, unlike in Within, because it stands for an ability without a
        // countdown.
        rules.Require(data.Abilities[i].Duration >= 0 && data.Abilities[i].Duration <= kLongestAbility,
                      fmt::format("Abilities[{}].Duration", i),
                      fmt::format("must be 0 (no countdown) or more seconds, at most {}", kLongestAbility));
    }
    rules.NotEmpty(data.FoodItems.empty(), "FoodItems");
    rules.UniqueKeys(data.FoodItems, "FoodItems", &GameData::FoodItem::Key);
    for (std::size_t i = 0; i < data.FoodItems.size(); ++i)
        rules.Require(data.FoodItems[i].Points > 0 && data.FoodItems[i].Points <= kMostPoints,
                      fmt::format("FoodItems[{}].Points", i),
                      fmt::format("must be above 0 and at most {}: every food scores", kMostPoints));
    for (std::size_t i = 0; i < data.Obstacles.size(); ++i)
        rules.Require(std::isfinite(data.Obstacles[i].Accuracy), fmt::format("Obstacles[{}].Accuracy", i),
                      "must be a finite number");

    const auto& meter = data.GrumpelMeterCalculatorRules;
    // The iterator is dereferenced for the level checks at the end, so the next Require must throw
    // when the zone is absent.
    const auto red =
        std::find_if(meter.begin(), meter.end(), [](const auto& zone) { return zone.Key == "Red"; });
    rules.Require(red != meter.end(), "GrumpelMeterCalculatorRules", "must hold the zone \"Red\"");
    // Runs before the levels, whose margin sum needs a finite red limit to compare against.
    for (std::size_t i = 0; i < meter.size(); ++i) {
        rules.Require(std::isfinite(meter[i].From), fmt::format("GrumpelMeterCalculatorRules[{}].From", i),
                      "must be a finite number");
        rules.Require(std::isfinite(meter[i].To), fmt::format("GrumpelMeterCalculatorRules[{}].To", i),
                      "must be a finite number");
    }

    // Bands are searched in order; in order and without gaps they give every percentage from 0 to 100 stars.
    const auto& stars = data.NoOfStars;
    // Must come before front() and back(), which are undefined on an empty list.
    rules.NotEmpty(stars.empty(), "NoOfStars");
    rules.Require(stars.front().From <= 0, "NoOfStars[0].From",
                  "must be 0, so that every percentage has a band");
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const std::string at = fmt::format("NoOfStars[{}]", i);
        rules.Require(stars[i].Key >= 0, at + ".Key", "must be 0 or more stars");
        rules.Require(stars[i].From <= stars[i].To, at + ".To", "must not be below its 'From'");
        // The + 1 lets a band ending at 49 be followed by one starting at 50, while a start of 51
        // leaves a gap and fails. Overlapping bands pass as long as their starts rise.
        if (i > 0)
            rules.Require(stars[i].From > stars[i - 1].From && stars[i].From <= stars[i - 1].To + 1,
                          at + ".From", "must follow the band before it without a gap, in rising order");
    }
    rules.Require(stars.back().To >= 100, fmt::format("NoOfStars[{}].To", stars.size() - 1),
                  "must reach 100, so that every percentage has a band");

    const auto& streak = data.streak;
    rules.Require(streak.size() >= 3, "streak",
                  "must list at least 3 steps (the streak ability jumps to the third)");
    for (std::size_t i = 0; i < streak.size(); ++i) {
        const std::string at = fmt::format("streak[{}]", i);
        rules.Require(streak[i].Counter > 0, at + ".Counter", "must be above 0");
        rules.Require(streak[i].Multiplier >= 1, at + ".Multiplier", "must be 1 or more");
        if (i == 0) continue;
        // Counters must rise strictly, but multipliers may stay level: steps (3, x2), (6, x2), (9,
        // x3) pass.
        rules.Require(streak[i].Counter > streak[i - 1].Counter, at + ".Counter",
                      "must be above the step before it");
        rules.Require(streak[i].Multiplier >= streak[i - 1].Multiplier, at + ".Multiplier",
                      "must not be below the step before it");
    }

    rules.NotEmpty(data.LevelInfos.empty(), "LevelInfos");
    rules.UniqueKeys(data.LevelInfos, "LevelInfos", &GameData::LevelInfo::Key);
    for (std::size_t i = 0; i < data.LevelInfos.size(); ++i)
        CheckLevel(rules, data, data.LevelInfos[i], fmt::format("LevelInfos[{}]", i), known, &*red);
}

void CheckShopData(const ShopData& shop, const GameData& data, const std::string& document) {
    const Rules rules(document);
    rules.NotEmpty(shop.ShopItems.empty(), "ShopItems");
    for (std::size_t i = 0; i < shop.ShopItems.size(); ++i) {
        const StoreItem& item = shop.ShopItems[i];
        const std::string at = fmt::format("ShopItems[{}]", i);
        rules.NotNegative(item.Cost, at + ".Cost");
        rules.Require(!item.Key.empty(), at + ".Key", "must name the item's tab");
        rules.Require(item.Value >= 0, at + ".Value", "must be 0 or more");
        // Only this tab's SubKey is looked up; for other tabs the field is not checked.
        if (item.Key == "Abilities")
            rules.Require(data.FindAbility(item.SubKey) != nullptr, at + ".SubKey",
                          fmt::format("names no ability of 'Abilities': '{}'", item.SubKey));
    }
}

namespace {
// Where a walk's steps take the character, in side steps to the player's right and steps back.
struct GridPoint {
    int column = 0, row = 0;
    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// Adds up a walk's steps from (0, 0), ending early at "NA". A diagonal matches two of the tests:
// "BACK_LEFT" then "LEFT" ends at column 2, row 1.
GridPoint WalkEnd(const std::vector<std::string>& walk) {
    GridPoint at;
    for (const std::string& step : walk) {
        if (step == kStay) break;
        if (step.starts_with("FRONT")) at.row -= 1;
        if (step.starts_with("BACK")) at.row += 1;
        // The character faces the player: its left is the player's right.
        if (step.ends_with("LEFT")) at.column += 1;
        if (step.ends_with("RIGHT")) at.column -= 1;
    }
    return at;
}
}  // namespace

void CheckWalksEndOnTheirSpots(const MovementTable& table, const std::string& document) {
    const Rules rules(document);
    if (static_cast<int>(table.size()) < kStartSpot) return;
    std::vector<GridPoint> spots;
    // Places the spots relative to the start spot, using its row of walks as the reference for the
    // walks of the other rows.
    for (const auto& walk : table[kStartSpot - 1]) spots.push_back(WalkEnd(walk));
    for (std::size_t from = 0; from < table.size(); ++from)
        for (std::size_t to = 0; to < table[from].size() && to < spots.size(); ++to) {
            if (table[from][to].empty()) continue;  // no level may walk it (CheckGameData)
            const GridPoint end = WalkEnd(table[from][to]);
            // The walk must cover the difference between the two places. From a spot at column 2,
            // row 1 to one at column -1, row 0 that is (-3, -1), as "FRONT_RIGHT", "RIGHT",
            // "RIGHT" gives.
            const GridPoint want{spots[to].column - spots[from].column, spots[to].row - spots[from].row};
            rules.Require(
                end == want, fmt::format("[{}][{}]", from, to),
                fmt::format("must end on spot {}: it stops {} side steps and {} steps back from it, "
                            "where no throw reaches the character",
                            to + 1, end.column - want.column, end.row - want.row));
        }
}

MovementTable ParseMovementTable(std::string_view text, const std::string& document) {
    const nlohmann::json root = ParseJson(text, document);
    const Rules rules(document);
    rules.Require(root.is_array(), "(root)", "must be a list of rows, one per standing spot");
    MovementTable table;
    for (std::size_t from = 0; from < root.size(); ++from) {
        const auto& row = root[from];
        const std::string at = fmt::format("[{}]", from);
        // Comparing with the number of rows makes the table square, which lets later code use one
        // size for both indexes.
        rules.Require(row.is_array() && row.size() == root.size(), at,
                      fmt::format("must be a list of {} walks, one to each spot", root.size()));
        // This reference holds only until the next emplace_back on `table`, so a row is filled
        // completely before another is added.
        auto& walks = table.emplace_back();
        for (std::size_t to = 0; to < row.size(); ++to) {
            const auto& steps = row[to];
            const std::string walkAt = fmt::format("[{}][{}]", from, to);
            rules.Require(steps.is_array(), walkAt, "must be a list of steps");
            auto& walk = walks.emplace_back();
            for (const auto& step : steps) {
                // is_string comes first because get<std::string>() throws the JSON library's own
                // error on another type, not a DocumentError naming the walk.
                const bool knownStep = step.is_string() && std::find(kSteps.begin(), kSteps.end(),
                                                                     step.get<std::string>()) != kSteps.end();
                rules.Require(knownStep, walkAt, fmt::format("holds {}, which is no step", step.dump()));
                walk.push_back(step.get<std::string>());
            }
        }
    }
    // Also catches an empty list, which passes through the loop without breaking a rule.
    rules.Require(
        static_cast<int>(table.size()) >= kStartSpot, "(root)",
        fmt::format("must hold at least {} rows: the character starts at spot {}", kStartSpot, kStartSpot));
    return table;
}

}  // namespace game
