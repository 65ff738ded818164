#include "audio/SoundManager.h"

#include "engine/log/Log.h"

namespace game {

void SoundManager::Start() {
    if (instance && instance.Get() != this) {
        Destroy(this);
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
}

void SoundManager::SetMusicVolume(float volume) {
    if (instance) instance->musicVolume = volume;
}

// The cues stay silent until the audio sources are wired in.
void SoundManager::StopGamePlaySounds() {}
void SoundManager::StopAbilitySound() {}
void SoundManager::PlayStreakStartSound() {}
void SoundManager::PlayVacumeInHealerSound() {}
void SoundManager::PlayFreezSound() {}
void SoundManager::PlayBullsEyeSound() {}

}  // namespace game
