/*
 * Plays one clip as a small state machine whose position, state and gains are shared with the
 * mixer under the mixer's mutex. The constructor registers the source; from then on the mixer
 * moves it, through MixInto when sound is produced or AdvanceBy when only time passes, and both
 * run with the mutex already held. Methods that cut a playing sound first hand its remainder to
 * the mixer as a short fade. Reaching the end of a clip that does not loop stops the source and
 * rewinds it.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/audio/audio_mixer.hpp"
#include "engine/log.hpp"

namespace engine {

void EnsureAudioClock();

AudioSource::AudioSource() {
  EnsureAudioClock();
  AudioMixer::Global().Register(this);
}

AudioSource::~AudioSource() {
  {
    // The lock ends before Unregister, which takes the same non-recursive mutex and would
    // otherwise deadlock.
    std::lock_guard lock(AudioMixer::Global().Mutex());
    LeaveCutTail();
  }
  AudioMixer::Global().Unregister(this);
}

// Needs the mutex held, and must run before clip, state or position change, since it reads them. A
// source started but not yet mixed has an applied gain of 0, so it leaves no tail.
void AudioSource::LeaveCutTail() {
  if (state_ == State::Playing) AudioMixer::Global().KeepCutTail(clip_, position_, appliedGain_, loop_);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  std::lock_guard lock(AudioMixer::Global().Mutex());
  LeaveCutTail();
  clip_ = std::move(clip);
  state_ = State::Stopped;
  position_ = 0;
}

float AudioSource::Volume() const { return volume_; }

void AudioSource::SetVolume(float volume) {
  if (std::isnan(volume)) volume = 0;
  std::lock_guard lock(AudioMixer::Global().Mutex());
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioSource::Loop() const { return loop_; }

void AudioSource::SetLoop(bool loop) {
  std::lock_guard lock(AudioMixer::Global().Mutex());
  loop_ = loop;
}

float AudioSource::Time() const {
  std::lock_guard lock(AudioMixer::Global().Mutex());
  return static_cast<float>(position_ / AudioClip::kSampleRate);
}

void AudioSource::SetTime(float seconds) {
  // Written as a negation so NaN is refused too; a position equal to the clip's length is also
  // outside.
  if (!clip_ || !(seconds >= 0) || seconds >= clip_->Length()) {
    Log::Warning("Audio source on '" + GetObject().Name() + "': position " + std::to_string(seconds) +
                 " s lies outside its clip and is ignored");
    return;
  }
  std::lock_guard lock(AudioMixer::Global().Mutex());
  position_ = static_cast<double>(seconds) * AudioClip::kSampleRate;
}

void AudioSource::Play() {
  if (!clip_) return;
  if (!IsActiveAndEnabled()) {
    Log::Warning("Audio source on '" + GetObject().Name() + "' is not active and cannot play");
    return;
  }
  std::lock_guard lock(AudioMixer::Global().Mutex());
  // A playing source is not restarted; a paused one resumes from its kept position.
  if (state_ == State::Playing) return;
  state_ = State::Playing;
  appliedGain_ = 0;  // starting mid-waveform ramps in over one mix instead of clicking
}

void AudioSource::Pause() {
  std::lock_guard lock(AudioMixer::Global().Mutex());
  if (state_ == State::Playing) {
    LeaveCutTail();
    state_ = State::Paused;
  }
}

void AudioSource::Stop() {
  std::lock_guard lock(AudioMixer::Global().Mutex());
  LeaveCutTail();
  state_ = State::Stopped;
  position_ = 0;
}

bool AudioSource::IsPlaying() const {
  std::lock_guard lock(AudioMixer::Global().Mutex());
  return state_ == State::Playing;
}

bool AudioSource::IsPaused() const {
  std::lock_guard lock(AudioMixer::Global().Mutex());
  return state_ == State::Paused;
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::AdvanceBy(double frames) {
  if (state_ != State::Playing || !clip_) return;
  const auto length = static_cast<double>(clip_->Frames());
  position_ += frames;
  if (position_ < length) return;
  if (loop_ && length > 0) {
    // Keeps the overshoot: in a 48000-frame clip, 47900 + 800 frames lands on 700.
    position_ = std::fmod(position_, length);
  } else {
    state_ = State::Stopped;
    position_ = 0;
  }
}

void AudioSource::MixInto(float* out, std::size_t frames, float masterFrom, float masterTo) {
  if (state_ != State::Playing || !clip_) return;
  const std::size_t length = clip_->Frames();
  if (length == 0) {
    state_ = State::Stopped;
    position_ = 0;
    return;
  }
  const float* samples = clip_->Samples().data();
  auto pos = static_cast<std::size_t>(position_);
  if (pos >= length) pos = loop_ ? pos % length : length;

  // Volume and master gain both ramp linearly across the call, so neither a volume step nor a
  // snapshot transition clicks.
  const float inv = 1.0f / static_cast<float>(frames);
  float gv = appliedGain_;
  const float dgv = (volume_ - appliedGain_) * inv;
  float gm = masterFrom;
  const float dgm = (masterTo - masterFrom) * inv;

  std::size_t i = 0;
  while (i < frames) {
    if (pos >= length) {
      if (!loop_) {
        state_ = State::Stopped;
        pos = 0;
        break;
      }
      pos = 0;
    }
    // Mixes up to the end of the clip or the buffer, whichever is nearer: 512 frames from position
    // 900 of a 1000-frame loop run as 100, then 412 from the start.
    const std::size_t run = std::min(frames - i, length - pos);
    const float* src = samples + pos * 2;
    float* dst = out + i * 2;
    for (std::size_t k = 0; k < run; ++k) {
      const float g = gv * gm;
      dst[2 * k] += src[2 * k] * g;
      dst[2 * k + 1] += src[2 * k + 1] * g;
      gv += dgv;
      gm += dgm;
    }
    i += run;
    pos += run;
  }
  // A clip ending exactly with the buffer is stopped here, so IsPlaying turns false now and not
  // one mix later.
  if (state_ == State::Playing && pos >= length) {
    if (loop_) {
      pos = 0;
    } else {
      state_ = State::Stopped;
      pos = 0;
    }
  }
  position_ = static_cast<double>(pos);
  // Stores the exact volume, so rounding in the ramp does not carry into the next mix.
  appliedGain_ = volume_;
}

}  // namespace engine
