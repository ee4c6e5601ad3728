#pragma once

#include "engine/audio/audio_clip.hpp"
#include "engine/component.hpp"

namespace engine {

// Plays one clip at a volume, once or looping, in real time (the time scale does not touch it).
// Play starts from the current position: a paused source continues, a stopped or finished one
// starts from 0, and a position set before Play is kept. A paused source is not playing.
// Disabling the source or deactivating its object stops it.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClipPtr& Clip() const { return clip_; }
  // A different clip stops the source and puts its position back to 0.
  void SetClip(AudioClipPtr clip);
  float Volume() const;
  // Clamped to 0..1.
  void SetVolume(float volume);
  bool Loop() const;
  void SetLoop(bool loop);
  // Off unless set: when on, the source plays each time it becomes enabled.
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Playback position in seconds.
  float Time() const;
  // A position outside the clip (or with no clip) is logged and ignored.
  void SetTime(float seconds);

  // Nothing without a clip or on a source that is not active and enabled.
  void Play();
  // Only a playing source pauses.
  void Pause();
  void Stop();
  bool IsPlaying() const;
  bool IsPaused() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioMixer;
  enum class State { Stopped, Playing, Paused };

  // Mixer side, called with the mixer's mutex held.
  void MixInto(float* out, std::size_t frames, float masterFrom, float masterTo);
  void AdvanceBy(double frames);
  // Hands what is sounding now to the mixer to fade out, when the source is about to go quiet.
  void LeaveCutTail();

  AudioClipPtr clip_;
  double position_ = 0;  // in frames; fractional when the headless clock moves it
  float volume_ = 1;
  float appliedGain_ = 0;  // the gain the last mix ended at, so changes ramp instead of click
  bool loop_ = false;
  bool playOnAwake_ = false;
  State state_ = State::Stopped;
};

}  // namespace engine
