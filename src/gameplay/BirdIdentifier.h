#pragma once
#include "engine/object/Component.h"
#include "engine/time/Routine.h"

namespace game {

/// Marks the bird obstacle; its animator, off until then, starts 5 seconds after the bird does.
class BirdIdentifier : public engine::Component {
  protected:
    /// All components of the object exist.
    void Start() override;

  private:
    engine::Routine WakeUp();
};

}  // namespace game
