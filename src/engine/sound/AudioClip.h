#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace engine {

/// A sound (WAV or OGG Vorbis), shared by the sources that play it. Short ones are decoded whole when loaded;
/// a long packed one (music) stays packed and is decoded as it plays, a stream at a time.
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
    /// The decoded sound when an audio device is open; null when silent or streamed.
    Mix_Chunk* chunk() const { return chunk_; }
    /// Whether it plays as a stream (an audio device is open and the clip is a long packed one).
    bool streamed() const { return stream_ != nullptr; }
    /// The packed sound a stream reads; null unless streamed.
    const std::shared_ptr<const std::vector<std::uint8_t>>& stream() const { return stream_; }
    /// Packed sounds at least this long are streamed: decoded whole, a two-minute loop is 5 MB.
    static constexpr float kStreamedFrom = 30.0f;

  private:
    friend class AudioSystem;
    AudioClip() = default;
    void Release();
    // Clips decoded for one device are not handed out for the next (or for none).
    static void ForgetLoaded();

    std::string name_;
    float length_ = 0.0f;
    Mix_Chunk* chunk_ = nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> stream_;
};

}  // namespace engine
