#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/sound/AudioSource.h"
#include "engine/time/Routine.h"

namespace game {

/// The bird's call: once, 2 seconds after it appears during play, and whenever thrown food touches it.
class birdSound : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> animalsound;

  protected:
    /// All components of the object exist.
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Routine FirstCall();
    void Call();
};

}  // namespace game
