/*
 * Drives one sound at a time for a component, keeping its own start and pause times beside the
 * mixer channel it was given. With a device open the mixer decides whether the sound still runs;
 * without one the clock and the clip's length do. A channel may pass to another source once its
 * sound ends, so ownership is checked before the channel is touched.
 */
#include "engine/sound/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/sound/AudioSystem.h"
#include "engine/time/Time.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem::Owns(channel_, this)) AudioSystem::SetVolume(channel_, volume_);
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Info("AudioSource on '{}' has no clip to play", gameObject().name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Info("AudioSource on '{}' is inactive and cannot play '{}'", gameObject().name(), clip_->name());
        return;
    }
    // Must use the old `channel_` before it is overwritten below, or the previous sound would play
    // on with nobody to stop it.
    AudioSystem::Release(channel_, this);
    // A separate hold on the clip: SetClip during the sound must not free the samples being
    // played.
    playing_ = clip_;
    started_ = true;
    paused_ = false;
    // SetLoop takes effect at the next Play, so the value in force is copied.
    loopingNow_ = loop_;
    startedAt_ = Time::realtimeSinceStartup();
    // May be -1 when no channel is free; the play is still recorded, but isPlaying is false with a
    // device open.
    channel_ = clip_->streamed() ? AudioSystem::PlayStream(clip_->stream(), loop_, volume_, this)
                                 : AudioSystem::PlayChunk(clip_->chunk(), loop_, volume_, this);
    Note(Action::Play);
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    paused_ = true;
    pausedAt_ = Time::realtimeSinceStartup();
    if (AudioSystem::Owns(channel_, this)) AudioSystem::Pause(channel_);
    Note(Action::Pause);
}

void AudioSource::UnPause() {
    if (!started_ || !paused_) return;
    paused_ = false;
    // Moves the start by the time spent paused: started at 10, paused at 12 and resumed at 15
    // gives 13, so 2 seconds have elapsed, as before the pause.
    startedAt_ += Time::realtimeSinceStartup() - pausedAt_;
    if (AudioSystem::Owns(channel_, this)) AudioSystem::Resume(channel_);
    Note(Action::UnPause);
}

void AudioSource::Stop() {
    if (!started_) return;
    AudioSystem::Release(channel_, this);
    channel_ = -1;
    // `playing_` stays set so that Note can still name the clip.
    started_ = paused_ = false;
    Note(Action::Stop);
}

double AudioSource::Elapsed() const {
    return (paused_ ? pausedAt_ : Time::realtimeSinceStartup()) - startedAt_;
}

bool AudioSource::isPlaying() const {
    if (!started_ || paused_) return false;
    if (AudioSystem::deviceOpen()) return AudioSystem::Owns(channel_, this) && AudioSystem::Playing(channel_);
    // Silent: the clip's length tells when it would have ended.
    const float length = playing_ ? playing_->length() : 0.0f;
    // An unknown length (0) counts as playing until Stop or Pause.
    return loopingNow_ || length <= 0.0f || Elapsed() < length;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // `started_` outlasts a sound that ended by itself, so a Stop is recorded for that one too.
    if (started_) Stop();
}

void AudioSource::Note(Action action) {
    if (!recording_) return;
    // Drops the oldest entry first, which keeps the record at kHistoryLimit or below.
    if (history_.size() >= kHistoryLimit) history_.erase(history_.begin());
    history_.push_back({action, playing_ ? playing_->name() : std::string(), Time::frameCount()});
}

std::vector<std::string> AudioSource::playedClips() const {
    std::vector<std::string> names;
    for (const Record& r : history_)
        if (r.action == Action::Play) names.push_back(r.clip);
    return names;
}

int AudioSource::PlayCount(std::string_view clipName) const {
    return static_cast<int>(std::count_if(history_.begin(), history_.end(), [clipName](const Record& r) {
        return r.action == Action::Play && r.clip == clipName;
    }));
}

}  // namespace engine
