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
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    AudioClip::ForgetLoaded();
    Mix_AllocateChannels(kChannels);
    owners_.assign(kChannels, nullptr);
    open_ = true;
}

void AudioSystem::Shutdown() {
    paused_ = false;
    AudioClip::ForgetLoaded();
    if (!open_) return;
    Mix_HaltChannel(-1);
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
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(owners_.size())) return -1;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    owners_[static_cast<std::size_t>(channel)] = owner;
    if (paused_) {
        Mix_Pause(channel);
        heldChannels_.push_back(channel);
    }
    return channel;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        // Only what is sounding now: a channel a source paused itself stays its own business.
        for (int channel = 0; channel < static_cast<int>(owners_.size()); ++channel)
            if (Mix_Playing(channel) && !Mix_Paused(channel)) {
                Mix_Pause(channel);
                heldChannels_.push_back(channel);
            }
    } else {
        for (int channel : std::exchange(heldChannels_, {})) Mix_Resume(channel);
    }
}

bool AudioSystem::Owns(int channel, const AudioSource* owner) {
    return open_ && channel >= 0 && channel < static_cast<int>(owners_.size()) &&
           owners_[static_cast<std::size_t>(channel)] == owner;
}

void AudioSystem::Release(int channel, const AudioSource* owner) {
    if (!Owns(channel, owner)) return;
    Mix_HaltChannel(channel);
    owners_[static_cast<std::size_t>(channel)] = nullptr;
}

}  // namespace engine
