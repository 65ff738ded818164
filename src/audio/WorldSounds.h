#pragma once
#include "audio/SoundManager.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/sound/AudioSource.h"

namespace game {

/// The music and the background sound of a level's world. When the world's scene starts, the sound manager's
/// music takes this world's loop from its start (or only waits with it, while the player has music off);
/// `ambience` loops while sound effects are on.
class WorldSounds : public engine::Component {
  public:
    SoundManager::Clip music;                   // scene-set
    engine::Ref<engine::AudioSource> ambience;  // scene-set, looping; may be empty

  protected:
    /// The scene's objects exist; the sound manager, from the start-up scene, too.
    void Start() override;
    void Update() override;
};

}  // namespace game
