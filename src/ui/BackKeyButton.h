#pragma once
#include "engine/object/Component.h"

namespace game {

/// Lets the back key (Escape) press the button on its object, as a desktop player expects of a card's
/// Back or Close. Sits on the button's own object, so it goes with the card.
class BackKeyButton : public engine::Component {
  protected:
    /// The back key, after every update of the frame.
    void LateUpdate() override;
};

}  // namespace game
