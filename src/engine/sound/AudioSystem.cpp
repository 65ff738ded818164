/*
 * Opens the mixer and keeps a table of which source holds which channel. Decoded sounds play on
 * ordinary mixer channels; the one packed stream uses the mixer's separate music player but gets
 * the last table index, so callers handle both through the same channel numbers. Sources keep the
 * number they are given and must ask Owns before acting on it, since a finished sound's channel is
 * handed out again. Without a device, plays return -1 and nothing is owned.
 */
#include "engine/sound/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "engine/sound/AudioClip.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
}

void AudioSystem::Init(bool headless) {
    if (open_ || headless) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No audio device ({}): the game stays silent", SDL_GetError());
        return;
    }
    // The game's sounds are mono, and nothing pans them: a mono mix keeps every decoded clip at half the size
    // of a stereo one (a two-minute music loop is 5 MB), and SDL fills the device's channels from it.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
        Log::Info("No audio device ({}): the game stays silent", Mix_GetError());
        // Undoes the successful SDL_InitSubSystem above, as Shutdown returns early while `open_`
        // is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // Clips loaded while no device was open have no decoded sound; forgetting them makes the next
    // Load decode afresh.
    AudioClip::ForgetLoaded();
    Mix_AllocateChannels(kChannels);
    // 33 entries: 0 to 31 are mixer channels and 32 is the stream, which IsStream recognises by
    // being last.
    owners_.assign(kChannels + 1, nullptr);  // the last is the stream's
    open_ = true;
}

void AudioSystem::Shutdown() {
    paused_ = false;
    AudioClip::ForgetLoaded();
    if (!open_) return;
    // Sounds stop before their data is freed, and the data is freed before the mixer closes.
    Mix_HaltChannel(-1);
    EndStream();
    // Clips still held by someone lose their decoded sound; they stay valid objects, silent.
    for (AudioClip* clip : clips_) clip->Release();
    owners_.clear();
    heldChannels_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void AudioSystem::Register(AudioClip* clip) {
    clips_.push_back(clip);
}

void AudioSystem::Unregister(AudioClip* clip) {
    std::erase(clips_, clip);
}

int AudioSystem::PlayChunk(Mix_Chunk* chunk, bool loop, float volume, const AudioSource* owner) {
    if (!open_ || !chunk) return -1;
    // The first -1 asks for any free channel. The loop argument counts repeats: 0 plays once, -1
    // without end.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(owners_.size()) - 1) return -1;
    SetVolume(channel, volume);
    // Overwrites whoever played here before, which is how a source whose sound has ended loses its
    // claim.
    owners_[static_cast<std::size_t>(channel)] = owner;
    // Started during a hold: paused at once and listed, so that SetPaused(false) sets it going.
    if (paused_) {
        Mix_Pause(channel);
        heldChannels_.push_back(channel);
    }
    return channel;
}

void AudioSystem::SetPaused(bool paused) {
    // A repeated call changes nothing, so holds do not nest: one release ends them.
    if (paused == paused_) return;
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        // Only what is sounding now: a channel a source paused itself stays its own business.
        for (int channel = 0; channel < static_cast<int>(owners_.size()); ++channel)
            if (Playing(channel) && !(IsStream(channel) ? Mix_PausedMusic() : Mix_Paused(channel))) {
                // The mixer counts a paused channel as playing, which is why the test above also
                // asks whether it is paused.
                Pause(channel);
                heldChannels_.push_back(channel);
            }
    } else {
        // The exchange empties the list as it is read, ready for the next hold.
        for (int channel : std::exchange(heldChannels_, {})) Resume(channel);
    }
}

// The range test also covers the -1 of a play that failed.
bool AudioSystem::Owns(int channel, const AudioSource* owner) {
    return open_ && channel >= 0 && channel < static_cast<int>(owners_.size()) &&
           owners_[static_cast<std::size_t>(channel)] == owner;
}

// Does nothing for a channel that has passed to another source, so a late Stop cannot cut off
// someone else's sound.
void AudioSystem::Release(int channel, const AudioSource* owner) {
    if (!Owns(channel, owner)) return;
    if (IsStream(channel))
        EndStream();
    else
        Mix_HaltChannel(channel);
    owners_[static_cast<std::size_t>(channel)] = nullptr;
}

int AudioSystem::PlayStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes, bool loop, float volume,
                            const AudioSource* owner) {
    if (!open_ || !bytes || bytes->empty()) return -1;
    EndStream();
    const int channel = static_cast<int>(owners_.size()) - 1;
    // Cleared before loading, so a failure below leaves the channel with no owner instead of the
    // previous one.
    owners_[static_cast<std::size_t>(channel)] = nullptr;
    // The stream reads the bytes as it plays: they stay held until it ends.
    stream_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!stream_) {
        Log::Error("A streamed sound could not be opened: {}", Mix_GetError());
        return -1;
    }
    // Moving the shared pointer leaves the vector where it is, so the address given to the mixer
    // stays valid.
    streamBytes_ = std::move(bytes);
    SetVolume(channel, volume);
    // Music counts plays, not repeats: once is 1 here, where Mix_PlayChannel takes 0.
    if (Mix_PlayMusic(stream_, loop ? -1 : 1) != 0) {
        EndStream();
        return -1;
    }
    owners_[static_cast<std::size_t>(channel)] = owner;
    if (paused_) {
        Mix_PauseMusic();
        heldChannels_.push_back(channel);
    }
    return channel;
}

// The music goes before the bytes it reads. The owner entry is left alone; callers clear it.
void AudioSystem::EndStream() {
    if (stream_) {
        Mix_HaltMusic();
        Mix_FreeMusic(stream_);
    }
    stream_ = nullptr;
    streamBytes_.reset();
}

void AudioSystem::SetVolume(int channel, float volume) {
    // Scales to the mixer's whole steps, 0 to 128: a volume of 0.5 gives 64.
    const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (IsStream(channel))
        Mix_VolumeMusic(level);
    else
        Mix_Volume(channel, level);
}

void AudioSystem::Pause(int channel) {
    if (IsStream(channel))
        Mix_PauseMusic();
    else
        Mix_Pause(channel);
}

void AudioSystem::Resume(int channel) {
    if (IsStream(channel))
        Mix_ResumeMusic();
    else
        Mix_Resume(channel);
}

// Stays true for a paused channel, so a source held by SetPaused still reports that it is playing.
bool AudioSystem::Playing(int channel) {
    if (!open_ || channel < 0) return false;
    return IsStream(channel) ? stream_ && Mix_PlayingMusic() : Mix_Playing(channel) != 0;
}

}  // namespace engine
