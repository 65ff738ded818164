#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

/// A busy overlay, hidden until something shows it.
class WaitingLoader : public engine::Component {
  public:
    /// The newest loader.
    static inline engine::Ref<WaitingLoader> instance;

    void showLoader();
    void hideLoader();

  protected:
    void Awake() override;
    /// Hides the overlay as it first runs.
    void Start() override;
};

}  // namespace game
