#pragma once
#include <functional>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace platform {

/// The screens of device services take the back key while they are up, as another app's screen would: the
/// game beneath never sees it.
class ScreenKeys {
  public:
    /// While `owner` lives, Escape goes to `onBack` (the latest screen's first) and not to the game.
    static void Take(engine::Component& owner, std::function<void()> onBack);
};

}  // namespace platform
