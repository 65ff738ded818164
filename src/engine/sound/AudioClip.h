#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

/// A sound loaded whole into memory (WAV or OGG Vorbis). Shared by the sources that play it.
class AudioClip {
  public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Reads a WAV or OGG file; null (and an error line) when it is missing or not a sound the game can play.
    /// A file read again while its clip is still held gives that clip.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    /// The sound at "Resources/<path>.wav" or ".ogg" of the assets, as Load; null when absent.
    static std::shared_ptr<AudioClip> LoadResource(std::string_view path);
    /// The same from bytes in memory; `name` names the clip.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::span<const std::uint8_t> bytes);
    /// A clip from 16-bit mono samples (generated cues, tests).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const std::int16_t> samples,
                                                  int sampleRate);

    /// The file's stem, or the name given.
    const std::string& name() const { return name_; }
    /// Length in seconds; 0 when it could not be told.
    float length() const { return length_; }
    /// The decoded sound when an audio device is open; null when silent.
    Mix_Chunk* chunk() const { return chunk_; }

  private:
    friend class AudioSystem;
    AudioClip() = default;
    void Release();
    // Clips decoded for one device are not handed out for the next (or for none).
    static void ForgetLoaded();

    std::string name_;
    float length_ = 0.0f;
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace engine
