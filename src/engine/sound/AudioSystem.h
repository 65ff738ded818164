#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class AudioClip;
class AudioSource;

/// The audio device over SDL2_mixer. Headless runs never open one; a device that fails to open leaves the
/// game silent (one log line) but every source still keeps its record of what it played.
class AudioSystem {
  public:
    /// Opens the device unless `headless`.
    static void Init(bool headless);
    /// Stops every sound, frees decoded clips and closes the device.
    static void Shutdown();
    static bool deviceOpen() { return open_; }
    /// Holds every sound where it is (a full-screen interruption such as an ad), and lets them go on;
    /// sounds that start meanwhile wait too. A source's own pause is kept either way.
    static void SetPaused(bool paused);
    static bool paused() { return paused_; }

    // For AudioClip and AudioSource.
    static void Register(AudioClip* clip);
    static void Unregister(AudioClip* clip);
    /// Starts `chunk` on a free channel for `owner`; -1 when none is free.
    static int PlayChunk(Mix_Chunk* chunk, bool loop, float volume, const AudioSource* owner);
    /// Starts the packed sound `bytes` streamed, decoded as it plays, for `owner`: one stream sounds at a
    /// time, and a new one ends the last. Returns its channel, -1 when it cannot play.
    static int PlayStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes, bool loop, float volume,
                          const AudioSource* owner);
    /// Whether `owner` still has `channel` (another source may have taken it since the sound ended).
    static bool Owns(int channel, const AudioSource* owner);
    static void Release(int channel, const AudioSource* owner);
    // What a source does to the channel it owns, a mixer channel or the stream.
    static void SetVolume(int channel, float volume);
    static void Pause(int channel);
    static void Resume(int channel);
    static bool Playing(int channel);

  private:
    static inline bool open_ = false;
    static inline bool paused_ = false;
    static inline std::vector<int> heldChannels_;  // paused by SetPaused, resumed by it
    static inline std::vector<AudioClip*> clips_;
    static inline std::vector<const AudioSource*> owners_;  // per mixer channel, then the stream's
    static inline _Mix_Music* stream_ = nullptr;
    static inline std::shared_ptr<const std::vector<std::uint8_t>> streamBytes_;  // what stream_ reads
    static bool IsStream(int channel) { return channel == static_cast<int>(owners_.size()) - 1; }
    static void EndStream();
};

}  // namespace engine
