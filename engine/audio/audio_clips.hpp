#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

// The clips of the game by name. Content registers them at start, or installs a provider that
// makes a clip the first time it is asked for. Used from the main thread only.
class AudioClips {
 public:
  // Makes the named clip, or returns null when it does not know the name.
  using Provider = std::function<AudioClipPtr(const std::string& name)>;

  // A clip of the same name replaces the one registered before.
  static void Register(AudioClipPtr clip);
  // The registered clip, else the provider's (kept for the next call), else null with a warning.
  static AudioClipPtr Get(const std::string& name);
  // Registered already (the provider is not asked).
  static bool Has(const std::string& name);
  static void SetProvider(Provider provider);
  static std::vector<std::string> Names();
  // Forgets every clip and the provider.
  static void Clear();
};

}  // namespace engine
