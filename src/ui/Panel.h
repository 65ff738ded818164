#pragma once
#include "audio/SoundManager.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

/// The convention every screen panel follows: one live panel per class in `instance`; a second one removes
/// its own component (its object stays); `DestroySelf` removes the live panel's whole object.
/// `SurvivesSceneLoads` panels keep their object across scene changes.
template <class T, bool SurvivesSceneLoads = true>
class Panel : public engine::Component {
  public:
    static inline engine::Ref<T> instance;

    static void DestroySelf() {
        if (!instance) return;
        Destroy(&instance->gameObject());
        instance.Reset();
    }

  protected:
    /// The click every button of a panel plays (silent while sound is off).
    static void ClickSound() {
        if (SoundManager::instance) SoundManager::instance->PlayHitSound();
    }

    /// Registers the panel; a panel that finds another live one of its class removes itself and returns
    /// false.
    bool RegisterPanel() {
        if (instance && instance.Get() != this) {
            Destroy(this);
            return false;
        }
        instance = static_cast<T*>(this);
        if (SurvivesSceneLoads) DontDestroyOnLoad(&gameObject());
        return true;
    }
    void Awake() override { RegisterPanel(); }
};

}  // namespace game
