#pragma once
#include "engine/gui/Text.h"
#include "engine/object/Component.h"
#include "engine/time/Routine.h"

namespace game {

/// Pops an ability alert text, then fades it while it flies off the top of the screen.
class DestroyAlert : public engine::Component {
  public:
    engine::Ref<engine::Text> text;

    /// After `time` game seconds: fade, shrink back and fly away.
    engine::Routine startFade(float time);
    /// Alpha from 1 toward 0.2 over half a second, then the alert goes.
    engine::Routine FadeOutCR();

  protected:
    void Start() override;
};

}  // namespace game
