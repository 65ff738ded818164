/*
 * Plays the game's music and sound effects through scene-set audio sources, with one manager
 * reachable through the static instance. Each effect method pairs a source with a clip and goes
 * through Cue, or through CueOwnClip where the source keeps its own clip, and both read the stored
 * sound switch at every call. Several effects share a source, so a later one replaces the clip of
 * an earlier one there. Music follows its own switch, which takes effect when
 * PlayPauseBackgroundMusic runs.
 */
#include "audio/SoundManager.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game {

void SoundManager::Start() {
    // The comparison with this keeps a manager that already holds the instance from destroying
    // itself.
    if (instance && instance.Get() != this) {
        Destroy(this);
    } else {
        instance = this;
        DontDestroyOnLoad(&gameObject());
    }
    PlayPauseBackgroundMusic();
}

void SoundManager::SetMusicVolume(float volume) {
    if (instance && instance->musicSource) instance->musicSource->SetVolume(volume);
}

void SoundManager::Cue(const Source& source, const Clip& clip) {
    if (GetSoundSetting() != 0 || !source) return;
    // Always swapped in, so a cue whose clip is missing stays silent instead of replaying the last cue.
    source->SetClip(clip);
    source->Play();
}

void SoundManager::CueOwnClip(const Source& source) {
    if (GetSoundSetting() != 0 || !source) return;
    source->Play();
}

void SoundManager::PlayHitSound() {
    Cue(hitButtonSource, ClickClip);
}
void SoundManager::PlayButtonSound() {
    Cue(hitButtonSource, OnPlayClicClip);
}
void SoundManager::PlayThrowSound() {
    Cue(throwFoodSource, throwClip);
}
void SoundManager::PlayStreakSound() {
    Cue(throwFoodSource, StreakThrowClip);
}
void SoundManager::PlayStreakStartSound() {
    Cue(throwFoodSource, StreakStartClip);
}
void SoundManager::PlayContetmentBurpSound() {
    Cue(throwFoodSource, BurpClip);
}
void SoundManager::PlayEatSound() {
    Cue(FoodSource, eatFoodClip);
}
void SoundManager::PlayMissFoodSound() {
    Cue(FoodSource, missFoodClip);
}
void SoundManager::PlayLoseGameSound() {
    CueOwnClip(loseGameSource);
}
void SoundManager::PlayGameOverSound() {
    Cue(GameOver, GameOverClip);
}
void SoundManager::PlayGameCompleterSound() {
    Cue(GameOver, GameCompleteClip);
}
void SoundManager::PlayPointsSound() {
    CueOwnClip(getPointsSource);
}
void SoundManager::PlayFreezSound() {
    Cue(SpecialAbiltiesSource, FreezClip);
}
void SoundManager::PlayVacumeInHealerSound() {
    Cue(SpecialAbiltiesSource, VacumeinHalerClip);
}
void SoundManager::PlayBullsEyeSound() {
    Cue(SpecialAbiltiesSource, BullsEye);
}

void SoundManager::PlayStarSound() {
    Cue(hitButtonSource, StarClip);
}

void SoundManager::StopGamePlaySounds() {
    if (SpecialAbiltiesSource) SpecialAbiltiesSource->Stop();
    if (FoodSource) FoodSource->Stop();
}

void SoundManager::PlayPauseBackgroundMusic() {
    if (!musicSource) return;
    const int music = GetMusicSetting();
    if (music == 0) {
        // Switched back on, the loop goes on where it was held; running music is never restarted.
        if (musicSource->isPlaying()) return;
        // UnPause only helps a source that was paused; one that was never started, or was stopped
        // for a clip change, is still silent afterwards and needs Play.
        musicSource->UnPause();
        if (!musicSource->isPlaying()) musicSource->Play();
    } else if (music == 1) {
        musicSource->Pause();
    }
}

int SoundManager::GetSoundSetting() {
    return engine::PlayerPrefs::GetInt("Sound");
}
void SoundManager::SetSoundSetting(int value) {
    engine::PlayerPrefs::SetInt("Sound", value);
}
int SoundManager::GetMusicSetting() {
    return engine::PlayerPrefs::GetInt("Music");
}
// This only stores the value; the music reacts once PlayPauseBackgroundMusic is called.
void SoundManager::SetMusicSetting(int value) {
    engine::PlayerPrefs::SetInt("Music", value);
}

}  // namespace game
