#pragma once

#include <cstddef>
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
  // Makes the named clip away from the calling thread: returns it once it is in memory, else
  // null and goes on making it (`wait`: blocks until it is made, or known not to exist).
  using Fetcher = std::function<AudioClipPtr(const std::string& name, bool wait)>;

  // A clip of the same name replaces the one registered before.
  static void Register(AudioClipPtr clip);
  // The registered clip, else the provider's (kept for the next call), else null with a warning.
  static AudioClipPtr Get(const std::string& name);
  // Registered already (the provider is not asked).
  static bool Has(const std::string& name);
  // `remakes`: the provider can make a clip again quickly (it reads it back from a folder), so
  // the clips nothing else holds any more may be let go (DropUnused).
  // A new provider goes without a fetcher until one is set.
  static void SetProvider(Provider provider, bool remakes = false);
  // Who makes clips ahead of their first ask (a loading screen's, see Fetch). Cleared with the
  // provider.
  static void SetFetcher(Fetcher fetcher);
  // Asks for the named clip ahead of its first Get, so a scene built later finds it in memory.
  // True once it is registered; with no fetcher, the provider makes it now. `wait`: until then
  // (true unless the clip does not exist).
  static bool Fetch(const std::string& name, bool wait = false);
  static std::vector<std::string> Names();
  // Lets go of the provider's clips that nothing but this registry holds (no source, no sound
  // of a live scene), keeping the most recently asked for while they come to at most
  // `keepBytes`. Nothing is dropped for a provider that cannot remake its clips. The engine calls
  // it after each scene is built, so the music of the scenes left behind does not pile up.
  static void DropUnused(std::size_t keepBytes = kUnusedBytesKept);
  static constexpr std::size_t kUnusedBytesKept = 8u << 20;
  // Bytes of samples the registry holds.
  static std::size_t HeldBytes();
  // Forgets every clip and the provider.
  static void Clear();
};

}  // namespace engine
