/*
 * Handles the buttons of the pause and settings panels: leaving them, and switching sound and
 * music. The "Sound" and "Music" preferences are stored inverted, with 0 for on and 1 for off. The
 * exits to play, restart and home each set the time scale back to 1.
 */
#include "ui/PauseUIPanel.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "ui/UIManager.h"

namespace game {

void PauseUIPanel::Awake() {
    if (!RegisterPanel()) return;
    // Only the off state is drawn here; otherwise the image keeps the sprite set in the scene.
    if (engine::PlayerPrefs::GetInt("Sound") == 1 && SfxImage) SfxImage->SetSprite(OffSprite);
    if (engine::PlayerPrefs::GetInt("Music") == 1 && MusicImage) MusicImage->SetSprite(OffSprite);
}

void PauseUIPanel::OnResume() {
    engine::Time::SetTimeScale(1);
    DestroySelf();
    UIManager::instance->OnResumeButtonClick();
    ClickSound();
}

void PauseUIPanel::OnRestart() {
    DestroySelf();
    // The running level is ended before UIManager starts it again.
    GameManager::instance->EndGame();
    UIManager::instance->OnRestart();
    ClickSound();
    engine::Time::SetTimeScale(1);
}

void PauseUIPanel::OnHome() {
    GameManager::instance->EndGame();
    UIManager::instance->OnMainMenu();
    ClickSound();
    engine::Time::SetTimeScale(1);
}

void PauseUIPanel::Exit() {
    // Unlike SettingExit, this neither destroys the panel nor clicks; it hands the whole exit to
    // UIManager.
    UIManager::instance->OnPauseExitButtonClick();
}

void PauseUIPanel::SettingExit() {
    DestroySelf();
    UIManager::instance->OnSettingExitButtonClick();
    ClickSound();
}

void PauseUIPanel::SfxOnOff() {
    if (engine::PlayerPrefs::GetInt("Sound") != 0) {
        engine::PlayerPrefs::SetInt("Sound", 0);
        if (SfxImage) SfxImage->SetSprite(OnSprite);
    } else {
        engine::PlayerPrefs::SetInt("Sound", 1);
        if (SfxImage) SfxImage->SetSprite(OffSprite);
    }
    // The click follows the change of preference, so it is judged by the new setting: heard after
    // switching on, silent after switching off.
    ClickSound();
}

void PauseUIPanel::MusicOnOff() {
    if (engine::PlayerPrefs::GetInt("Music") != 0) {
        engine::PlayerPrefs::SetInt("Music", 0);
        if (MusicImage) MusicImage->SetSprite(OnSprite);
        // In both branches the preference is written before the music is told to change.
        if (SoundManager::instance) SoundManager::instance->PlayPauseBackgroundMusic();
        ClickSound();
    } else {
        ClickSound();
        engine::PlayerPrefs::SetInt("Music", 1);
        if (SoundManager::instance) SoundManager::instance->PlayPauseBackgroundMusic();
        if (MusicImage) MusicImage->SetSprite(OffSprite);
    }
}

}  // namespace game
