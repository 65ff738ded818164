/*
 * Turns a currency into its booster key; anything but Coins yields "Gems".
 */
#include "core/ShopData.h"

namespace game {

std::string_view CurrencyKey(ShopCurrency currency) {
    return currency == ShopCurrency::Coins ? "Coins" : "Gems";
}

}  // namespace game
