#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: 32-bit float PCM, 48 kHz, stereo, interleaved (L R L R ...).
// Clips never change once made, so sources and the mixing thread share them freely.
class AudioClip {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  // `interleaved` holds kChannels samples per frame; a trailing odd sample is dropped.
  AudioClip(std::string name, std::vector<float> interleaved);

  const std::string& Name() const { return name_; }
  const std::vector<float>& Samples() const { return samples_; }
  std::size_t Frames() const { return samples_.size() / kChannels; }
  // Length in seconds.
  float Length() const { return static_cast<float>(Frames()) / kSampleRate; }

 private:
  std::string name_;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
