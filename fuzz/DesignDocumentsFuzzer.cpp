// The packed design documents, read and checked as the game does at start-up: any text either reads and
// passes the checks or is refused with a DocumentError; nothing else may happen.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "core/GameData.h"
#include "core/GameDataCheck.h"
#include "core/ShopData.h"

namespace {

const game::GameData& PackedGameData() {
    static const game::GameData data =
        game::ParseDocument<game::GameData>(fuzz::PackedDocument("GameData.json"), "Data/GameData");
    return data;
}

const game::MovementTable& PackedMovements() {
    static const game::MovementTable table =
        game::ParseMovementTable(fuzz::PackedDocument("TransitionData.json"), "Data/TransitionData");
    return table;
}

void Check(const fuzz::Input& input) {
    switch (input.choice % 3) {
        case 0: {
            const auto data = game::ParseDocument<game::GameData>(input.text, "Data/GameData");
            game::KnownNames known;
            known.scene = [](const std::string& name) { return name == "Garden"; };
            known.obstacle = [](const std::string& name) { return name == "Dog" || name == "Cat"; };
            known.movements = &PackedMovements();
            game::CheckGameData(data, known, "Data/GameData");
            break;
        }
        case 1: {
            const auto shop = game::ParseDocument<game::ShopData>(input.text, "Data/ShopData");
            game::CheckShopData(shop, PackedGameData(), "Data/ShopData");
            break;
        }
        default: {
            // A table that passes, under the packed levels.
            const auto table = game::ParseMovementTable(input.text, "Data/TransitionData");
            game::KnownNames known;
            known.movements = &table;
            game::CheckGameData(PackedGameData(), known, "Data/GameData");
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Check(fuzz::Split(data, size));
    } catch (const game::DocumentError&) {
        // Refused with its reason: what the game does with a bad document.
    }
    return 0;
}
