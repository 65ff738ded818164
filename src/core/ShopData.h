#pragma once
#include <string>
#include <vector>

#include "core/DocumentReader.h"

namespace game {

/// Which booster pays for a shop item; the value's name is the booster key.
enum class ShopCurrency : int { Gems = 0, Coins = 2 };

template <>
struct EnumNames<ShopCurrency> {
    static inline const std::vector<std::pair<int, std::string_view>> values{{0, "Gems"}, {2, "Coins"}};
};

/// The booster key that pays in `currency` ("Gems" or "Coins").
std::string_view CurrencyKey(ShopCurrency currency);

/// One item of the shop catalogue.
struct StoreItem {
    float Cost = 0;
    ShopCurrency Currency = ShopCurrency::Gems;
    std::string Key;
    std::string SubKey;
    int Value = 0;
    std::string localCurrency;
};

/// The shop catalogue "Data/ShopData"; items are grouped into tabs by `Key`, in list order.
struct ShopData {
    std::vector<StoreItem> ShopItems;
};

DOCUMENT_FIELDS(StoreItem, Cost, Currency, Key, SubKey, Value, localCurrency)
DOCUMENT_FIELDS(ShopData, ShopItems)

}  // namespace game
