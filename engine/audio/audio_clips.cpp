#include "engine/audio/audio_clips.hpp"

#include <map>

#include "engine/log.hpp"

namespace engine {

namespace {
struct Registry {
  std::map<std::string, AudioClipPtr, std::less<>> clips;
  AudioClips::Provider provider;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

void AudioClips::Register(AudioClipPtr clip) {
  if (!clip) return;
  const std::string name = clip->Name();
  TheRegistry().clips[name] = std::move(clip);
}

AudioClipPtr AudioClips::Get(const std::string& name) {
  Registry& r = TheRegistry();
  if (auto it = r.clips.find(name); it != r.clips.end()) return it->second;
  if (r.provider) {
    if (AudioClipPtr made = r.provider(name)) {
      r.clips[name] = made;
      return made;
    }
  }
  Log::Warning("Audio clip '" + name + "' does not exist");
  return nullptr;
}

bool AudioClips::Has(const std::string& name) { return TheRegistry().clips.contains(name); }

void AudioClips::SetProvider(Provider provider) { TheRegistry().provider = std::move(provider); }

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> out;
  for (const auto& [name, clip] : TheRegistry().clips) out.push_back(name);
  return out;
}

void AudioClips::Clear() {
  TheRegistry().clips.clear();
  TheRegistry().provider = nullptr;
}

}  // namespace engine
