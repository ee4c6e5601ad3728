#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

class AudioSource;

// The one mixer of the process. It outlives scenes and engines, governs every audio source
// (persistent ones included) and applies a master gain set by named snapshots: "normal" (1)
// and "muted" (0, exact silence) exist from the start; content may add others.
//
// Threads: a device backend calls Mix() from its audio callback thread; everything else runs on
// the main thread. One mutex guards the sources' playback state and the snapshot; Mix holds it
// for the length of one callback (tens of microseconds for a busy level), every other call only
// for a few loads and stores. Clips are immutable and shared, so the audio thread never sees one
// change under it.
class AudioMixer {
 public:
  static constexpr int kSampleRate = AudioClip::kSampleRate;
  static constexpr int kChannels = AudioClip::kChannels;
  static constexpr float kLimiterCeiling = 0.89f;  // about -1 dBFS
  static constexpr float kLimiterRelease = 0.15f;
  // A source cut off while it sounds (paused, stopped, given another clip, destroyed with its
  // scene) fades out over this long instead of dropping to silence in one sample, which clicks.
  static constexpr float kCutFadeSeconds = 0.006f;

  static AudioMixer& Global();

  // --- snapshots
  // Adds or redefines a snapshot (its master gain, clamped to 0..1).
  void AddSnapshot(const std::string& name, float gain);
  bool HasSnapshot(const std::string& name) const;
  // Moves the master gain to the snapshot's over `seconds` of audio time (at once for 0 or
  // less). An unknown name is logged and changes nothing; returns whether it was known.
  bool TransitionTo(const std::string& name, float seconds);
  // The snapshot last transitioned to (reached or still on the way).
  std::string CurrentSnapshot() const;
  float MasterGain() const;
  bool IsTransitioning() const;

  // --- the mix
  // Writes `frames` stereo frames (interleaved) of every playing source, advancing them and
  // any transition. A limiter holds the sum under kLimiterCeiling: its gain falls at once to what
  // a louder frame needs, holds for 20 ms and comes back over about kLimiterRelease seconds, so loud moments are
  // turned down smoothly instead of being clipped; below the ceiling the mix passes unchanged.
  void Mix(float* out, std::size_t frames);
  // Advances playing sources and transitions by `seconds` without output: the headless clock.
  void Advance(double seconds);
  // While a device pulls Mix(), the engine's frames stop advancing sources themselves. `heard`
  // says whether what it plays reaches anyone: SDL's "dummy" and "disk" drivers pull the mix as a
  // sound card does, but nothing comes out of a speaker.
  void SetDeviceAttached(bool attached, bool heard = true);
  bool DeviceAttached() const;
  // A device is attached and it is heard: what the screens' "no sound device" note goes by.
  bool DeviceHeard() const;
  // Whether a sound driver of this name (SDL's) plays to a listener.
  static bool DriverIsHeard(std::string_view driver);

  int PlayingSources() const;
  // The limiter's gain after the last mix (1 when it is not turning anything down).
  float LimiterGain() const;
  // Back to the built-in snapshots and "normal" at once (a test fixture, a fresh start); sources
  // are left alone.
  void Reset();

  // --- internal, for AudioSource
  std::mutex& Mutex() const { return mutex_; }
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  // With the mutex held: the rest of a cut-off sound, from `position` at `gain`, faded out over
  // kCutFadeSeconds by the next mixes.
  void KeepCutTail(const AudioClipPtr& clip, double position, float gain, bool loop);
  // How many cut-off sounds are still fading out.
  std::size_t CutTails() const;

 private:
  AudioMixer();
  struct Snapshot {
    std::string name;
    float gain;
  };
  const Snapshot* FindSnapshot(const std::string& name) const;
  // Both need the mutex held.
  void AdvanceTransition(std::size_t frames, float& startGain, float& endGain);
  void AdvanceSources(double frames);
  void Limit(float* out, std::size_t frames);
  void MixCutTails(float* out, std::size_t frames, float masterFrom, float masterTo);

  struct CutTail {
    AudioClipPtr clip;
    std::size_t position;
    float gain;
    bool loop;
    std::size_t left;  // frames of the fade still to play
  };

  mutable std::mutex mutex_;
  std::vector<AudioSource*> sources_;
  std::vector<Snapshot> snapshots_;
  std::string current_ = "normal";
  float gain_ = 1;
  float fromGain_ = 1;
  float toGain_ = 1;
  double transitionFrames_ = 0;
  double transitionDone_ = 0;
  bool deviceAttached_ = false;
  bool deviceHeard_ = true;
  float limiterGain_ = 1;
  std::size_t limiterHold_ = 0;
  std::vector<CutTail> cutTails_;
};

}  // namespace engine
