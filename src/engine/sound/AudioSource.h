#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/sound/AudioClip.h"

namespace engine {

/// Plays one clip at a time. While recording is on (tests turn it on through RuntimeOptions::recordSounds),
/// every play, pause and stop is also recorded with the clip's name and the frame, headless or not, so tests
/// can assert which cues sounded; a normal run keeps no record.
class AudioSource : public Component {
  public:
    enum class Action { Play, Pause, UnPause, Stop };
    /// One entry of the source's record.
    struct Record {
        Action action;
        std::string clip;  // the clip's name at that moment ("" when none)
        std::uint64_t frame;
    };

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// Takes effect at the next Play; the current sound goes on.
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    /// Clamped to [0, 1]; applies to the sound in progress too.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    /// Plays the clip when the source first becomes active.
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    /// Plays the clip from its start, cutting off whatever this source was playing. Does nothing without a
    /// clip or on an inactive source.
    void Play();
    /// Holds the sound where it is; UnPause goes on from there, Play starts over.
    void Pause();
    void UnPause();
    void Stop();
    /// True from Play until the clip ends (never for a looping clip), Stop or Pause.
    bool isPlaying() const;

    /// Whether sources record what they do (off unless the runtime was started with recordSounds).
    static bool recording() { return recording_; }
    static void SetRecording(bool on) { recording_ = on; }
    /// What the source did lately while recording, oldest first: the last kHistoryLimit actions, so that a
    /// long session does not keep every sound it ever made.
    const std::vector<Record>& history() const { return history_; }
    static constexpr std::size_t kHistoryLimit = 256;
    /// Names of the clips played, oldest first.
    std::vector<std::string> playedClips() const;
    /// How often the clip of this name was played.
    int PlayCount(std::string_view clipName) const;
    void ClearHistory() { history_.clear(); }

  protected:
    /// Plays when playOnAwake is set.
    void OnEnable() override;
    /// A source that goes inactive falls silent.
    void OnDisable() override;

  private:
    void Note(Action action);
    double Elapsed() const;

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioClip> playing_;  // the clip of the sound in progress
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool started_ = false;  // Play ran and no Stop since
    bool paused_ = false;
    bool loopingNow_ = false;
    double startedAt_ = 0.0;  // real time of the start, shifted by pauses
    double pausedAt_ = 0.0;
    int channel_ = -1;
    std::vector<Record> history_;
    static inline bool recording_ = false;
};

}  // namespace engine
