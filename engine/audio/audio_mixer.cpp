#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace engine {

namespace {
// Without a device, the engine's frames are the audio clock: sources and transitions move on by
// the real (unscaled, uncapped) frame time.
class AudioClock : public EngineSystem {
 public:
  explicit AudioClock(Engine& /*engine*/) {}
  void LateFrame(float /*frameSeconds*/, double realSeconds) override {
    AudioMixer& mixer = AudioMixer::Global();
    if (!mixer.DeviceAttached()) mixer.Advance(realSeconds);
  }
};
}  // namespace

void EnsureAudioClock() {
  if (Engine::Exists()) Engine::Current().System<AudioClock>();
}

AudioMixer& AudioMixer::Global() {
  static AudioMixer mixer;
  return mixer;
}

namespace {
// The snapshots every mixer starts with; the game switches between these two.
std::vector<std::pair<std::string, float>> BuiltInSnapshots() { return {{"normal", 1.0f}, {"muted", 0.0f}}; }
}  // namespace

AudioMixer::AudioMixer() {
  for (auto& [name, gain] : BuiltInSnapshots()) snapshots_.push_back({name, gain});
}

const AudioMixer::Snapshot* AudioMixer::FindSnapshot(const std::string& name) const {
  for (const Snapshot& s : snapshots_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void AudioMixer::AddSnapshot(const std::string& name, float gain) {
  std::lock_guard lock(mutex_);
  gain = std::clamp(gain, 0.0f, 1.0f);
  for (Snapshot& s : snapshots_) {
    if (s.name == name) {
      s.gain = gain;
      return;
    }
  }
  snapshots_.push_back({name, gain});
}

bool AudioMixer::HasSnapshot(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return FindSnapshot(name) != nullptr;
}

bool AudioMixer::TransitionTo(const std::string& name, float seconds) {
  EnsureAudioClock();
  {
    std::lock_guard lock(mutex_);
    if (const Snapshot* s = FindSnapshot(name)) {
      current_ = name;
      fromGain_ = gain_;
      toGain_ = s->gain;
      transitionDone_ = 0;
      if (seconds > 0) {
        transitionFrames_ = static_cast<double>(seconds) * kSampleRate;
      } else {
        transitionFrames_ = 0;
        gain_ = toGain_;
      }
      return true;
    }
  }
  Log::Error("The audio mixer has no snapshot '" + name + "'");
  return false;
}

std::string AudioMixer::CurrentSnapshot() const {
  std::lock_guard lock(mutex_);
  return current_;
}

float AudioMixer::MasterGain() const {
  std::lock_guard lock(mutex_);
  return gain_;
}

bool AudioMixer::IsTransitioning() const {
  std::lock_guard lock(mutex_);
  return transitionFrames_ > 0;
}

void AudioMixer::AdvanceTransition(std::size_t frames, float& startGain, float& endGain) {
  startGain = gain_;
  if (transitionFrames_ > 0) {
    transitionDone_ += static_cast<double>(frames);
    if (transitionDone_ >= transitionFrames_) {
      gain_ = toGain_;
      transitionFrames_ = 0;
    } else {
      gain_ = fromGain_ + (toGain_ - fromGain_) * static_cast<float>(transitionDone_ / transitionFrames_);
    }
  }
  endGain = gain_;
}

void AudioMixer::AdvanceSources(double frames) {
  for (AudioSource* s : sources_) s->AdvanceBy(frames);
}

void AudioMixer::Mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * kChannels, 0.0f);
  std::lock_guard lock(mutex_);
  float startGain = 0;
  float endGain = 0;
  AdvanceTransition(frames, startGain, endGain);
  if (startGain == 0 && endGain == 0) {
    // Muted is exact silence, but time still passes for every source.
    AdvanceSources(static_cast<double>(frames));
    cutTails_.clear();
    return;
  }
  for (AudioSource* s : sources_) s->MixInto(out, frames, startGain, endGain);
  MixCutTails(out, frames, startGain, endGain);
  Limit(out, frames);
}

namespace {
constexpr auto kCutFadeFrames = static_cast<std::size_t>(AudioMixer::kCutFadeSeconds * AudioMixer::kSampleRate);
// More cut-offs than this at once are not told apart by ear; the oldest go first.
constexpr std::size_t kMaxCutTails = 32;
}  // namespace

void AudioMixer::KeepCutTail(const AudioClipPtr& clip, double position, float gain, bool loop) {
  if (!clip || clip->Frames() == 0 || !(gain > 0)) return;
  auto pos = static_cast<std::size_t>(position);
  if (pos >= clip->Frames()) {
    if (!loop) return;
    pos %= clip->Frames();
  }
  if (cutTails_.size() >= kMaxCutTails) cutTails_.erase(cutTails_.begin());
  cutTails_.push_back({clip, pos, gain, loop, kCutFadeFrames});
}

std::size_t AudioMixer::CutTails() const {
  std::lock_guard lock(mutex_);
  return cutTails_.size();
}

void AudioMixer::MixCutTails(float* out, std::size_t frames, float masterFrom, float masterTo) {
  const float inv = 1.0f / static_cast<float>(frames);
  for (CutTail& t : cutTails_) {
    const float* samples = t.clip->Samples().data();
    const std::size_t length = t.clip->Frames();
    const float step = t.gain / static_cast<float>(kCutFadeFrames);
    for (std::size_t i = 0; i < frames && t.left > 0; ++i) {
      if (t.position >= length) {
        if (!t.loop) {
          t.left = 0;
          break;
        }
        t.position = 0;
      }
      const float g = step * static_cast<float>(t.left) * (masterFrom + (masterTo - masterFrom) * static_cast<float>(i) * inv);
      out[2 * i] += samples[2 * t.position] * g;
      out[2 * i + 1] += samples[2 * t.position + 1] * g;
      ++t.position;
      --t.left;
    }
  }
  std::erase_if(cutTails_, [](const CutTail& t) { return t.left == 0; });
}

void AudioMixer::Limit(float* out, std::size_t frames) {
  static const float recover = 1.0f - std::exp(-1.0f / (kLimiterRelease * static_cast<float>(kSampleRate)));
  // The gain holds for a while after each reduction, longer than half a cycle of the lowest tones,
  // so it does not recover between two crests and flatten the second.
  constexpr auto kHoldFrames = static_cast<std::size_t>(0.02 * kSampleRate);
  float gain = limiterGain_;
  std::size_t hold = limiterHold_;
  for (std::size_t i = 0; i < frames; ++i) {
    float& left = out[2 * i];
    float& right = out[2 * i + 1];
    const float peak = std::max(std::abs(left), std::abs(right));
    const float needed = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
    if (needed <= gain) {
      gain = needed;
      if (needed < 1.0f) hold = kHoldFrames;
    } else if (hold > 0) {
      --hold;
    } else {
      gain += (needed - gain) * recover;
    }
    // The gain that came back this frame may still be a hair over what the frame needs.
    const float g = std::min(gain, needed);
    left = std::clamp(left * g, -1.0f, 1.0f);
    right = std::clamp(right * g, -1.0f, 1.0f);
  }
  // A source that ended mid-limit must not leave the gain stuck; NaN from a bad clip resets it.
  limiterGain_ = std::isfinite(gain) ? gain : 1.0f;
  limiterHold_ = hold;
}

float AudioMixer::LimiterGain() const {
  std::lock_guard lock(mutex_);
  return limiterGain_;
}

void AudioMixer::Advance(double seconds) {
  if (!(seconds > 0)) return;
  const double frames = seconds * kSampleRate;
  std::lock_guard lock(mutex_);
  float startGain = 0;
  float endGain = 0;
  AdvanceTransition(static_cast<std::size_t>(frames + 0.5), startGain, endGain);
  AdvanceSources(frames);
  cutTails_.clear();  // nobody hears the headless clock
}

void AudioMixer::SetDeviceAttached(bool attached, bool heard) {
  std::lock_guard lock(mutex_);
  deviceAttached_ = attached;
  deviceHeard_ = heard;
}

bool AudioMixer::DeviceAttached() const {
  std::lock_guard lock(mutex_);
  return deviceAttached_;
}

bool AudioMixer::DeviceHeard() const {
  std::lock_guard lock(mutex_);
  return deviceAttached_ && deviceHeard_;
}

bool AudioMixer::DriverIsHeard(std::string_view driver) {
  // "dummy" throws the sound away; "disk" writes it to a file.
  return driver != "dummy" && driver != "disk";
}

int AudioMixer::PlayingSources() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(sources_.begin(), sources_.end(),
                                        [](const AudioSource* s) { return s->state_ == AudioSource::State::Playing; }));
}

void AudioMixer::Reset() {
  std::lock_guard lock(mutex_);
  // Snapshots added since start go too, so a reset mixer is the one the program started with.
  snapshots_.clear();
  for (auto& [name, gain] : BuiltInSnapshots()) snapshots_.push_back({name, gain});
  const Snapshot* normal = FindSnapshot("normal");
  current_ = "normal";
  gain_ = normal != nullptr ? normal->gain : 1.0f;
  fromGain_ = toGain_ = gain_;
  transitionFrames_ = 0;
  transitionDone_ = 0;
  limiterGain_ = 1;
  limiterHold_ = 0;
  cutTails_.clear();
}

void AudioMixer::Register(AudioSource* source) {
  std::lock_guard lock(mutex_);
  sources_.push_back(source);
}

void AudioMixer::Unregister(AudioSource* source) {
  std::lock_guard lock(mutex_);
  std::erase(sources_, source);
}

}  // namespace engine
