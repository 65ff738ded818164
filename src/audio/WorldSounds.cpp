#include "audio/WorldSounds.h"

namespace game {

void WorldSounds::Start() {
    SoundManager* sounds = SoundManager::instance.Get();
    if (!sounds || !music || !sounds->musicSource) return;
    auto& source = *sounds->musicSource;
    // The same world again (a restart, the next level there) keeps its music running.
    if (source.clip() && source.clip()->name() == music->name()) return;
    source.Stop();
    source.SetClip(music);
    sounds->PlayPauseBackgroundMusic();
}

void WorldSounds::Update() {
    if (!ambience) return;
    const bool wanted = SoundManager::GetSoundSetting() == 0;
    if (wanted && !ambience->isPlaying()) {
        ambience->Play();
    } else if (!wanted && ambience->isPlaying()) {
        ambience->Stop();
    }
}

}  // namespace game
