/*
 * Takes over a clip's name and samples, cutting any incomplete last frame so Frames() counts whole
 * ones.
 */
#include "engine/audio/audio_clip.hpp"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> interleaved)
    : name_(std::move(name)), samples_(std::move(interleaved)) {
  if (samples_.size() % kChannels != 0) samples_.resize(samples_.size() - samples_.size() % kChannels);
}

}  // namespace engine
