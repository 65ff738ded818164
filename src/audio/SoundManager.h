#pragma once
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/sound/AudioClip.h"
#include "engine/sound/AudioSource.h"

namespace game {

/// Music and sound cues, with the player's "Sound" and "Music" switches (0 on, 1 off). One lives in the
/// start-up scene and survives scene loads; a second one removes itself when it starts.
class SoundManager : public engine::Component {
  public:
    using Source = engine::Ref<engine::AudioSource>;
    using Clip = std::shared_ptr<engine::AudioClip>;

    static inline engine::Ref<SoundManager> instance;

    // Scene-set sources and clips.
    Source musicSource;
    Source hitButtonSource;
    Source throwFoodSource;
    Source FoodSource;
    Source getPointsSource;
    Source loseGameSource;
    Source GameOver;
    Source SpecialAbiltiesSource;
    Clip GameCompleteClip, GameOverClip, ClickClip, OnPlayClicClip, throwClip, StreakThrowClip, BurpClip,
        StreakStartClip, missFoodClip, eatFoodClip, FreezClip, VacumeinHalerClip, BullsEye;
    Clip StarClip;  // a star popping in on the level-complete card

    /// Sets the music source's volume when a manager exists.
    static void SetMusicVolume(float volume);

    void PlayHitSound();
    void PlayButtonSound();
    void PlayThrowSound();
    void PlayStreakSound();
    void PlayStreakStartSound();
    void PlayContetmentBurpSound();
    void PlayEatSound();
    void PlayMissFoodSound();
    void PlayLoseGameSound();
    void PlayGameOverSound();
    void PlayGameCompleterSound();
    void PlayPointsSound();
    void PlayFreezSound();
    void PlayVacumeInHealerSound();
    void PlayBullsEyeSound();
    /// A star of the level-complete card pops in (on the buttons' source: the fanfare keeps its own).
    void PlayStarSound();

    /// Stops the ability and food sources (a level is lost or completed).
    void StopGamePlaySounds();
    /// Music setting 0 plays the music (resuming a paused loop), 1 pauses it, anything else changes nothing.
    void PlayPauseBackgroundMusic();
    static int GetSoundSetting();
    static void SetSoundSetting(int value);
    static int GetMusicSetting();
    static void SetMusicSetting(int value);

  protected:
    void Start() override;

  private:
    /// Puts `clip` on `source` and plays it from the start, unless the effects are switched off.
    void Cue(const Source& source, const Clip& clip);
    /// Plays the clip already set on `source`, under the same switch.
    void CueOwnClip(const Source& source);
};

}  // namespace game
