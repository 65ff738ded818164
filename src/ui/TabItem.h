#pragma once
#include <functional>
#include <string>

#include "engine/gfx/Color.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/object/Component.h"

namespace game {

/// One tab of the shop's tab bar: it stands for a group of the catalogue.
class TabItem : public engine::Component {
  public:
    std::string mKey;                       // the group key it stands for
    engine::Ref<engine::Button> TabBtn;     // scene-set
    engine::Ref<engine::Text> TabTitle;     // scene-set
    engine::Ref<engine::Image> TabTitleBg;  // scene-set

    /// Takes the key as its title and calls `OnClick(mKey)` when pressed (its only listener).
    void PopulateData(const std::string& argKey, std::function<void(const std::string&)> OnClick);
    /// One of the two looks; plays the click sound.
    void ReSetColors(engine::Color titleColor, engine::Color BgColor);
};

}  // namespace game
