#pragma once
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

/// The target character: walks between standing positions and shows its face's reactions.
class CharacterMovement : public engine::Component {
  public:
    static inline engine::Ref<CharacterMovement> instance;

    engine::Ref<engine::GameObject> freezEffect;           // scene-set
    engine::Ref<engine::GameObject> vecumeInhealerEffect;  // scene-set
    float InterTransitionTime = 0;                         // seconds between moves
    int MouthOpenCounter = 0;                              // throws in flight that keep the mouth open

    void ShowMouthOpen();
    void ShowNaturel();

  protected:
    void Awake() override;
    /// Listens for throws while active.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnThrowAtTarget();
};

}  // namespace game
