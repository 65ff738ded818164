#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameData.h"
#include "core/ShopData.h"

namespace game {

/// The character's movement table "Data/TransitionData": entry [a - 1][b - 1] lists the steps that walk
/// from standing spot a to spot b.
using MovementTable = std::vector<std::vector<std::vector<std::string>>>;

/// The spot where the character stands when a level starts.
inline constexpr int kStartSpot = 4;

/// What the design data may name outside itself. A check that is not given is not made.
struct KnownNames {
    std::function<bool(const std::string&)> scene;     // a level's `Scene`
    std::function<bool(const std::string&)> obstacle;  // an animal of a level's `Obstacles`
    const MovementTable* movements = nullptr;          // the table a level's `Movements` walks
};

/// Rules of meaning that the readers' types cannot say: levels present, keys unique, targets and durations
/// positive and finite, every name a level uses known, star bands and streak steps in order. The first
/// broken rule throws DocumentError naming the document, the member and the rule.
void CheckGameData(const GameData& data, const KnownNames& known, const std::string& document);
/// Costs finite and not negative, a tab for every item, abilities that the design data has.
void CheckShopData(const ShopData& shop, const GameData& data, const std::string& document);
/// The table of a whole document text, with at least the start spot's rows, square, every step one the
/// character can make.
MovementTable ParseMovementTable(std::string_view text, const std::string& document);

/// Every walk of the table ends on the spot it names, where the walks from the start spot put that spot:
/// the character waits only on spots (it walks straight on where a step ends between them), so a walk that
/// ended elsewhere would leave it standing where no throw reaches it. Throws DocumentError naming the walk.
void CheckWalksEndOnTheirSpots(const MovementTable& table, const std::string& document);

/// The standing spots a level names in `Movements` ("3,4,7"), as whole numbers; blanks around them allowed.
/// A part that is not a whole number is nullopt.
std::vector<std::optional<int>> MovementSpots(std::string_view movements);

}  // namespace game
