#pragma once
#include <memory>

#include "engine/gfx/Sprite.h"

namespace game {

/// The pictures of one gender on the capture screen.
struct SelectionGraphics {
    std::shared_ptr<engine::Sprite> Face_Detection_Overlay;                // the face guide
    std::shared_ptr<engine::Sprite> Face_Mask;                             // the mask that is cut out
    std::shared_ptr<engine::Sprite> FaceBtnSelected, FaceBtnUnSelected;    // head icon of the gender button
    std::shared_ptr<engine::Sprite> RoundBtnSelected, RoundBtnUnSelected;  // its round background
};

}  // namespace game
