#pragma once
#include "ui/Panel.h"

namespace game {

/// The shop.
class ShopUIPanel : public Panel<ShopUIPanel, false> {};

}  // namespace game
