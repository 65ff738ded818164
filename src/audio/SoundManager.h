#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

/// Music and sound cues, with the player's "Sound" and "Music" switches. One lives in the start-up scene
/// and survives scene loads; a second one removes itself when it starts.
class SoundManager : public engine::Component {
  public:
    static inline engine::Ref<SoundManager> instance;

    float musicVolume = 0.1f;  // the music source's volume

    /// Sets the music source's volume when a manager exists.
    static void SetMusicVolume(float volume);

    /// Stops the ability and food sources (a level is lost or completed).
    void StopGamePlaySounds();
    void StopAbilitySound();
    void PlayStreakStartSound();
    void PlayVacumeInHealerSound();
    void PlayFreezSound();
    void PlayBullsEyeSound();

  protected:
    void Start() override;
};

}  // namespace game
