/*
 * Checks audio sources, clips and the mixer behind them, first with no device and then through
 * SDL's dummy driver. Without a device the checks read the history and play counts that sources
 * record, while the harness steps time forward. With a device the order matters: the driver
 * variable is set before AudioSystem::Init, and clips are made after it, so that they get a mixer
 * chunk or a stream. Shutdown takes that chunk or stream away even from clips a test still holds.
 * Sound data is built in memory by small helpers, written as a WAV under the harness root, or
 * loaded from the game's resources.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/object/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/sound/AudioClip.h"
#include "engine/sound/AudioSource.h"
#include "engine/sound/AudioSystem.h"
#include "support/Harness.h"

namespace engine {
namespace {

using testing_support::Harness;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // A std::string must not be built from a null pointer, so an unset variable reads as an empty
    // string.
    return v ? v : "";
}

// SDL's audio driver for one test, whatever the environment the tests run in; the old value comes back after.
class AudioDriver {
  public:
    explicit AudioDriver(const char* name) {
        // Copied into a string before setenv runs, because the pointer from getenv may no longer
        // be valid after it. An unset variable leaves the optional empty, which differs from one
        // set to "".
        if (const char* value = std::getenv("SDL_AUDIODRIVER")) before_ = value;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (before_)
            setenv("SDL_AUDIODRIVER", before_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    // A copy would put the old value back a second time when it is destroyed, perhaps in the
    // middle of another override.
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

  private:
    std::optional<std::string> before_;
};

std::shared_ptr<AudioClip> Tone(std::string name, float seconds) {
    // At 8000 samples a second, 0.1 s gives 800 samples; the cast drops any fraction.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 8000), 1000);
    return AudioClip::FromSamples(std::move(name), samples, 8000);
}

TEST(AudioSource, HeadlessPlaysAreSilentButRecordedAndTimed) {
    Harness h;
    auto& source = GameObject::Create("Sfx").AddComponent<AudioSource>();
    auto click = Tone("Click", 0.1f);
    auto burp = Tone("Burp", 0.1f);
    ASSERT_TRUE(click && burp);
    // One sample lasts 0.000125 s, so this tolerance is too small to hide even one that was lost.
    EXPECT_NEAR(click->length(), 0.1f, 1e-4f);

    source.SetClip(click);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    h.Step(3);
    source.SetClip(burp);
    source.Play();  // cuts the click and starts over
    // This makes eight steps since the first play but five since the second. Seven steps outlast
    // the clip, as the check below shows, so it can only still be sounding if the second play
    // restarted its clock.
    h.Step(5);
    EXPECT_TRUE(source.isPlaying()) << "0.1 s have not passed since the second play";
    h.Step(2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.playedClips(), (std::vector<std::string>{"Click", "Burp"}));
    EXPECT_EQ(source.PlayCount("Burp"), 1);

    source.SetLoop(true);
    source.Play();
    // Nearly three times the seven steps that ended the same clip above, so the loop is what keeps
    // it going.
    h.Step(20);
    EXPECT_TRUE(source.isPlaying());
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    using A = AudioSource::Action;
    std::vector<A> actions;
    for (const auto& r : source.history()) actions.push_back(r.action);
    // The burp ran out by itself between the second and third play and left no entry: the history
    // holds calls made on the source, not the end of a clip.
    EXPECT_EQ(actions, (std::vector{A::Play, A::Play, A::Play, A::Pause, A::UnPause, A::Stop}));
}

// A normal run keeps no record at all, however long it plays.
TEST(AudioSource, WithoutRecordingNothingIsKept) {
    Harness h;
    // The switch is static, so it belongs to no single source. Turning it back on further down
    // lets this same source record again.
    AudioSource::SetRecording(false);
    auto& source = GameObject::Create("Sfx").AddComponent<AudioSource>();
    source.SetClip(Tone("Click", 0.1f));
    for (int i = 0; i < 10; ++i) {
        source.Play();
        source.Pause();
        source.UnPause();
        source.Stop();
    }
    // Forty calls, ten of each kind, have been made by now.
    EXPECT_TRUE(source.history().empty());
    EXPECT_EQ(source.PlayCount("Click"), 0);
    AudioSource::SetRecording(true);
    source.Play();
    EXPECT_EQ(source.PlayCount("Click"), 1) << "the harness records";
}

TEST(AudioSource, InactiveOrEmptySourcesDoNotPlayAndFallSilentWhenDeactivated) {
    Harness h;
    auto& go = GameObject::Create("Music");
    auto& source = go.AddComponent<AudioSource>();
    // There is no clip yet, so this play is dropped without a record.
    source.Play();
    EXPECT_TRUE(source.history().empty());
    source.SetClip(Tone("Song", 5.0f));
    // Volume is capped at 1, so 3.0 reads back as exactly 1.0.
    source.SetVolume(3.0f);
    EXPECT_EQ(source.volume(), 1.0f);
    source.Play();
    go.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // Refused because the object is inactive: the count stays at the one play made before, and a
    // message is logged.
    source.Play();
    EXPECT_EQ(source.PlayCount("Song"), 1);
    EXPECT_TRUE(h.Logged("inactive"));
}

// Builds just enough of an Ogg Vorbis file to tell its length: a first page with the
// identification packet, which carries the sample rate, and a last page whose granule position is
// the total number of samples. There is no audio in it.
std::vector<std::uint8_t> OggHeaders(std::uint32_t rate, std::int64_t lastGranule) {
    std::vector<std::uint8_t> b(27, 0);
    std::memcpy(b.data(), "OggS", 4);
    b[26] = 1;        // one segment
    b.push_back(30);  // of 30 bytes
    const char id[] = "\x01vorbis";
    // Seven bytes leave out the literal's closing null. The hex escape ends at 'v', which is not a
    // hex digit.
    b.insert(b.end(), id, id + 7);
    for (int i = 0; i < 4; ++i) b.push_back(0);  // version
    b.push_back(1);                              // channels
    // Lowest byte first: 44100 is 0xAC44 and goes in as 44 AC 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(rate >> (8 * i)));
    b.resize(b.size() + 15, 0);
    const std::size_t last = b.size();
    b.resize(last + 28, 0);
    std::memcpy(b.data() + last, "OggS", 4);
    // The granule position sits 6 bytes into a page header. The bytes are copied in the host's
    // order, which matches Ogg's on a little-endian machine.
    std::memcpy(b.data() + last + 6, &lastGranule, 8);
    return b;
}

TEST(AudioClip, LoadsWavAndOggAndRefusesWhatIsNeither) {
    Harness h;
    // 88200 samples at 44100 a second make the 2 seconds expected below.
    const auto ogg = OggHeaders(44100, 88200);
    auto clip = AudioClip::FromBytes("Theme", ogg);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);

    // The RIFF and WAVE marks are in place but no format or data chunk follows, so the marks alone
    // must not be enough.
    const std::vector<std::uint8_t> junk = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 9, 9};
    EXPECT_FALSE(AudioClip::FromBytes("Broken", junk));
    EXPECT_TRUE(h.Logged("'Broken' is not a WAV or OGG"));
    EXPECT_FALSE(AudioClip::Load(h.root() / "missing.wav"));
    EXPECT_FALSE(AudioClip::LoadResource("../outside"));
}

// With a device (SDL's dummy driver), clips are decoded and sources play on mixer channels.
TEST(AudioSystem, PlaysThroughTheMixerWhenADeviceOpens) {
    Harness h;
    const AudioDriver dummy("dummy");  // a device that plays into nothing, on any machine
    AudioSystem::Init(false);
    ASSERT_TRUE(AudioSystem::deviceOpen()) << "SDL_AUDIODRIVER=" << Env("SDL_AUDIODRIVER");
    auto clip = Tone("Long", 30.0f);
    ASSERT_TRUE(clip && clip->chunk());
    // The game's sounds are mono: decoded for a mono mix, 16 bits a sample at the mixer's rate, not twice
    // that for a stereo one.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    EXPECT_EQ(channels, 1);
    // The chunk's length is in bytes: at a rate of 44100, 30 s would be 2,646,000. The one percent
    // leaves room for rounding in the conversion.
    EXPECT_NEAR(static_cast<double>(clip->chunk()->alen), 30.0 * rate * 2, 0.01 * 30.0 * rate * 2);
    auto& a = GameObject::Create("A").AddComponent<AudioSource>();
    auto& b = GameObject::Create("B").AddComponent<AudioSource>();
    // Both sources hold the same clip, so pausing one while the other plays on shows that playback
    // state belongs to the source.
    a.SetClip(clip);
    b.SetClip(clip);
    a.Play();
    b.Play();
    EXPECT_TRUE(a.isPlaying() && b.isPlaying());
    a.Pause();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    b.Stop();
    EXPECT_FALSE(b.isPlaying());
    AudioSystem::Shutdown();
    EXPECT_FALSE(clip->chunk());
}

// A mono 16-bit WAV file of `seconds` of a constant tone.
void WriteWav(const std::filesystem::path& file, float seconds) {
    const auto samples = static_cast<std::uint32_t>(seconds * 8000);
    std::vector<std::uint8_t> b;
    auto put = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so the 44 bytes of headers count as 36. Two
    // seconds are 16000 samples, which gives 32036.
    put(36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    // The format chunk as five 32-bit words, some holding two 16-bit fields with the first in the
    // low half: size 16; PCM and one channel; 8000 samples a second; 16000 bytes a second; 2 bytes
    // a frame and 16 bits a sample.
    for (std::uint32_t v : {16u, 1u | 1u << 16, 8000u, 16000u, 2u | 16u << 16}) put(v, 4);
    tag("data");
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) put(1000, 2);
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns. Binary mode keeps bytes that look like newlines unchanged.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Two scenes that ask for the same sound while the first still holds it share one decoded clip; once
// nobody holds it, or the device changed, it is read again.
TEST(AudioClip, ASoundAskedForTwiceIsDecodedOnce) {
    Harness h;
    const auto root = h.root() / "assets";
    WriteWav(root / "Resources/Audio/Music.wav", 2.0f);
    ASSERT_TRUE(Resources::FindAssetRoot(root, {}));
    const AudioDriver dummy("dummy");
    AudioSystem::Init(false);
    ASSERT_TRUE(AudioSystem::deviceOpen());
    auto menu = AudioClip::LoadResource("Audio/Music");
    ASSERT_TRUE(menu && menu->chunk());
    EXPECT_FLOAT_EQ(menu->length(), 2.0f);
    auto garden = AudioClip::LoadResource("Audio/Music");
    // Compares pointers: it is the same clip object, not an equal copy.
    EXPECT_EQ(garden, menu);
    garden.reset();
    menu.reset();
    auto again = AudioClip::LoadResource("Audio/Music");
    ASSERT_TRUE(again && again->chunk());
    AudioSystem::Shutdown();
    EXPECT_FALSE(again->chunk());
    AudioSystem::Init(false);
    auto reopened = AudioClip::LoadResource("Audio/Music");
    ASSERT_TRUE(reopened);
    // The older clip is still held here but lost its chunk at shutdown, so being alive is not
    // enough for a clip to be shared again.
    EXPECT_NE(reopened, again);
    EXPECT_TRUE(reopened->chunk()) << "a clip released with the old device is not handed out silent";
    AudioSystem::Shutdown();
}

// A long packed sound (the game's music) is not decoded whole: it plays as the one stream, which a source
// pauses, resumes and stops like any sound, which the game's pause holds, and which a second stream ends.
TEST(AudioSystem, LongMusicIsStreamedAsItPlays) {
    Harness h;
    const AudioDriver dummy("dummy");
    AudioSystem::Init(false);
    ASSERT_TRUE(AudioSystem::deviceOpen());
    auto music = AudioClip::LoadResource("Audio/Music");
    ASSERT_TRUE(music);
    // The rest of the test means nothing unless the track is long enough to be streamed.
    ASSERT_GE(music->length(), AudioClip::kStreamedFrom);
    EXPECT_TRUE(music->streamed());
    EXPECT_FALSE(music->chunk()) << "decoded whole";
    auto beach = AudioClip::LoadResource("Audio/BeachMusic");
    ASSERT_TRUE(beach && beach->streamed());
    auto click = Tone("Click", 0.5f);
    EXPECT_FALSE(click->streamed()) << "a short sound is decoded when loaded";

    auto& a = GameObject::Create("Music").AddComponent<AudioSource>();
    auto& b = GameObject::Create("Other music").AddComponent<AudioSource>();
    auto& sfx = GameObject::Create("Sfx").AddComponent<AudioSource>();
    a.SetClip(music);
    a.SetLoop(true);
    a.SetVolume(0.1f);
    a.Play();
    sfx.SetClip(click);
    sfx.Play();
    EXPECT_TRUE(a.isPlaying() && sfx.isPlaying()) << "a stream sounds beside the mixer's channels";
    // Passing -1 reads the music volume without changing it. SDL_mixer's full volume is 128, so
    // 0.1 gives 12.8, rounded to 13.
    EXPECT_EQ(Mix_VolumeMusic(-1), 13);
    a.Pause();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(Mix_PausedMusic());
    a.UnPause();
    EXPECT_TRUE(a.isPlaying());
    EXPECT_FALSE(Mix_PausedMusic());
    AudioSystem::SetPaused(true);
    EXPECT_TRUE(Mix_PausedMusic());
    AudioSystem::SetPaused(false);
    EXPECT_FALSE(Mix_PausedMusic());
    b.SetClip(beach);
    b.Play();
    EXPECT_TRUE(b.isPlaying());
    EXPECT_FALSE(a.isPlaying()) << "one stream at a time: the second ends the first";
    a.Stop();
    EXPECT_TRUE(b.isPlaying()) << "stopping a source that lost the stream leaves the stream alone";
    b.Stop();
    EXPECT_FALSE(b.isPlaying());
    EXPECT_FALSE(Mix_PlayingMusic());
    AudioSystem::Shutdown();
    EXPECT_FALSE(music->streamed());
}

TEST(AudioSystem, AMissingDeviceLeavesTheGameSilentButRunning) {
    Harness h;
    {
        // The override is needed only while Init opens the device, so the old driver comes back
        // right after the block.
        const AudioDriver missing("no-such-driver");
        AudioSystem::Init(false);
    }
    EXPECT_FALSE(AudioSystem::deviceOpen());
    EXPECT_TRUE(h.Logged("No audio device"));
    auto& source = GameObject::Create("Sfx").AddComponent<AudioSource>();
    source.SetClip(Tone("Click", 0.1f));
    source.Play();
    // The play is counted although nothing can be heard, so game code need not ask whether a
    // device is open.
    EXPECT_EQ(source.PlayCount("Click"), 1);
}

}  // namespace
}  // namespace engine
