#include "core/ShopData.h"

namespace game {

std::string_view CurrencyKey(ShopCurrency currency) {
    return currency == ShopCurrency::Coins ? "Coins" : "Gems";
}

void ReadRecord(const DocumentReader& r, StoreItem& d) {
    r.Read("Cost", d.Cost);
    r.Read("Currency", d.Currency);
    r.Read("Key", d.Key);
    r.Read("SubKey", d.SubKey);
    r.Read("Value", d.Value);
    r.Read("localCurrency", d.localCurrency);
}

void ReadRecord(const DocumentReader& r, ShopData& d) {
    r.Read("ShopItems", d.ShopItems);
}

}  // namespace game
