/*
 * Turns sound files, bytes in memory or raw samples into shared clips; each route ends in
 * FromBytes. That one recognises the container, measures the length without a device, and then, if
 * a device is open, either decodes the sound or keeps a packed copy for streaming. A map of weak
 * pointers lets Load hand out a clip that is still held without keeping it alive. Finished clips
 * are listed with AudioSystem by raw pointer, so that Shutdown can strip their decoded data before
 * the mixer closes.
 */
#include "engine/sound/AudioClip.h"
#include "engine/prefs/FileIO.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Resources.h"
#include "engine/sound/AudioSystem.h"

namespace engine {

namespace {
// The size test comes first, so memcmp never reads past the end; a tag that would overrun simply
// does not match.
bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

// Little-endian whatever the host: 44 AC 00 00 gives 0xAC44, or 44100. The cast on the top byte
// keeps its shift out of the sign bit of an int.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Length of a WAV without an audio device: SDL decodes the header and data itself.
bool WavLength(std::span<const std::uint8_t> bytes, float& seconds) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `rw` on failure as well, so neither path has to free it.
    if (!SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) return false;
    SDL_FreeWAV(buffer);
    // Bytes for one sample on all channels: 16-bit stereo gives 16 / 8 * 2 = 4, so 176400 bytes at
    // 44100 Hz are 44100 frames, or one second.
    const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    seconds = frameBytes > 0 && format.freq > 0
                  ? static_cast<float>(length / frameBytes) / static_cast<float>(format.freq)
                  : 0.0f;
    return true;
}

// Length of an Ogg Vorbis stream from its identification header (sample rate) and the granule position of its
// last page (samples in the stream).
bool OggLength(std::span<const std::uint8_t> bytes, float& seconds) {
    if (bytes.size() < 28) return false;
    const std::size_t segments = bytes[26];
    // A page header is 27 bytes, the last of which counts the segment table entries that follow.
    // With one segment the packet starts at 28 and its sample rate, 12 bytes in, at 40.
    const std::size_t packet = 27 + segments;
    if (!StartsWith(bytes, packet, "\x01vorbis") || bytes.size() < packet + 16) return false;
    const std::uint32_t rate = ReadU32(bytes.data() + packet + 12);
    if (rate == 0) return false;
    // Searches backwards, so the first page header met is the last in the stream. One cut off
    // before the end of its granule field is passed over for an earlier one.
    for (std::size_t at = bytes.size() - 4; at-- > 0;) {
        if (StartsWith(bytes, at, "OggS") && at + 14 <= bytes.size()) {
            std::int64_t granule = 0;
            std::memcpy(&granule, bytes.data() + at + 6, sizeof granule);
            // 1323000 samples at 44100 Hz make 30 seconds. A granule of zero or below tells no
            // length, so the clip counts as 0 seconds and is not streamed.
            seconds = granule > 0 ? static_cast<float>(static_cast<double>(granule) / rate) : 0.0f;
            return true;
        }
    }
    return false;
}

// Clips loaded from files, by file: a sound that two scenes ask for (the menu's music is the garden's) is
// decoded once while anyone holds it.
std::map<std::filesystem::path, std::weak_ptr<AudioClip>>& Loaded() {
    static std::map<std::filesystem::path, std::weak_ptr<AudioClip>> loaded;
    return loaded;
}
}  // namespace

void AudioClip::ForgetLoaded() {
    Loaded().clear();
}

// After a Shutdown Release finds no chunk left, so a clip that outlives the device does not call
// into the closed mixer.
AudioClip::~AudioClip() {
    Release();
    AudioSystem::Unregister(this);
}

// May run twice, from Shutdown and from the destructor, hence the reset to null. Dropping
// `stream_` gives up just this clip's share of the bytes; a stream in progress holds its own.
void AudioClip::Release() {
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    stream_.reset();
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    auto& loaded = Loaded();
    // Sweeping out dead entries first means that an entry found below still has a clip to lock.
    // Keys are compared as written, so two spellings of one path load two clips.
    std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = loaded.find(file); it != loaded.end()) return it->second.lock();
    const std::optional<std::string> read = ReadFile(file);  // refuses FIFOs and devices without blocking
    if (!read) {
        Log::Error("Audio clip '{}' could not be read", file.string());
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes(read->begin(), read->end());
    auto clip = FromBytes(file.stem().string(), bytes);
    // Failures are not remembered: the next Load of that file reads it again.
    if (clip) loaded[file] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view path) {
    // Extensions are tried in this order, so the WAV wins when both exist.
    const auto file = Resources::FindFile(path, {".wav", ".ogg"});
    if (file.empty()) {
        Log::Error("No sound at resource path '{}'", path);
        return nullptr;
    }
    return Load(file);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::span<const std::uint8_t> bytes) {
    float length = 0.0f;
    const bool wav = StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE");
    const bool ogg = StartsWith(bytes, 0, "OggS");
    // Measuring doubles as validation: a right tag with an unreadable header is refused here, even
    // with no device open.
    if (!(wav ? WavLength(bytes, length) : ogg && OggLength(bytes, length))) {
        Log::Error("Audio clip '{}' is not a WAV or OGG Vorbis sound", name);
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->length_ = length;
    // An Ogg of exactly 30 seconds is streamed, a shorter one or any WAV is decoded whole. With no
    // device neither branch runs, and the clip has just its name and length.
    if (AudioSystem::deviceOpen() && ogg && length >= kStreamedFrom) {
        // Copied because the span belongs to the caller and may be gone before the stream plays.
        clip->stream_ = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    } else if (AudioSystem::deviceOpen()) {
        clip->chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!clip->chunk_) {
            Log::Error("Audio clip '{}' could not be decoded: {}", clip->name_, Mix_GetError());
            return nullptr;
        }
    }
    // Comes last, so a clip that failed to decode is never listed; its destructor's Unregister
    // then removes nothing.
    AudioSystem::Register(clip.get());
    return clip;
}

// Wraps the samples in a WAV image, a 44-byte header and then the data, so that generated sounds
// take the same path as loaded ones.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const std::int16_t> samples,
                                                  int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    // Appends the low `bytes` bytes of `v`, lowest first, as WAV wants: put(16, 4) writes 10 00 00
    // 00.
    auto put = [&wav](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&wav](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so 44 - 8 = 36 plus the data: 22050 samples
    // give 44100 + 36 = 44136.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, then bytes per frame and bits per sample; all three follow from 16-bit
    // mono and must change together.
    put(static_cast<std::uint32_t>(sampleRate) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
    return FromBytes(std::move(name), wav);
}

}  // namespace engine
