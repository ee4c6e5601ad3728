/*
 * Keeps clips in one process-wide table by name and fills it on demand. Get and Fetch look there
 * first and turn to the provider or fetcher on a miss; a clip they return is stored, so later asks
 * share it. A running counter stamps entries when they are stored and on each Get, and DropUnused
 * uses the stamps to choose which idle clips stay. SetProvider must come before SetFetcher, since
 * it clears the fetcher.
 */
#include "engine/audio/audio_clips.hpp"

#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/log.hpp"

namespace engine {

namespace {
struct Entry {
  AudioClipPtr clip;
  bool provided = false;      // made by the provider (else registered)
  std::uint64_t lastAsked = 0;
};

struct Registry {
  std::map<std::string, Entry, std::less<>> clips;
  AudioClips::Provider provider;
  AudioClips::Fetcher fetcher;
  bool providerRemakes = false;
  std::uint64_t asks = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

void AudioClips::Register(AudioClipPtr clip) {
  if (!clip) return;
  const std::string name = clip->Name();
  Registry& r = TheRegistry();
  // Marked as not provided, so DropUnused leaves it alone.
  r.clips[name] = Entry{std::move(clip), false, ++r.asks};
}

AudioClipPtr AudioClips::Get(const std::string& name) {
  Registry& r = TheRegistry();
  if (auto it = r.clips.find(name); it != r.clips.end()) {
    it->second.lastAsked = ++r.asks;
    return it->second.clip;
  }
  if (r.provider) {
    // A null result is not stored, so the provider is asked again next time.
    if (AudioClipPtr made = r.provider(name)) {
      r.clips[name] = Entry{made, true, ++r.asks};
      return made;
    }
  }
  Log::Warning("Audio clip '" + name + "' does not exist");
  return nullptr;
}

bool AudioClips::Has(const std::string& name) { return TheRegistry().clips.contains(name); }

void AudioClips::SetProvider(Provider provider, bool remakes) {
  TheRegistry().provider = std::move(provider);
  TheRegistry().providerRemakes = remakes;
  TheRegistry().fetcher = nullptr;
}

void AudioClips::SetFetcher(Fetcher fetcher) { TheRegistry().fetcher = std::move(fetcher); }

bool AudioClips::Fetch(const std::string& name, bool wait) {
  Registry& r = TheRegistry();
  if (auto it = r.clips.find(name); it != r.clips.end()) return true;
  if (!r.fetcher) return Get(name) != nullptr;
  AudioClipPtr made = r.fetcher(name, wait);
  // Null covers both still being made and not existing; nothing is stored, so the caller can ask
  // again.
  if (!made) return false;
  // Asked for now: it outlasts the clips let go after the scene that fetches it is built.
  r.clips[name] = Entry{std::move(made), true, ++r.asks};
  return true;
}

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> out;
  for (const auto& [name, entry] : TheRegistry().clips) out.push_back(name);
  return out;
}

std::size_t AudioClips::HeldBytes() {
  std::size_t bytes = 0;
  for (const auto& [name, entry] : TheRegistry().clips) bytes += entry.clip->Samples().size() * sizeof(float);
  return bytes;
}

void AudioClips::DropUnused(std::size_t keepBytes) {
  Registry& r = TheRegistry();
  if (!r.providerRemakes) return;
  // Only this registry holds them: the most recently asked for stay while they fit in `keepBytes`.
  std::vector<std::map<std::string, Entry, std::less<>>::iterator> unused;
  for (auto it = r.clips.begin(); it != r.clips.end(); ++it) {
    // A use count of 1 is the registry's own pointer; a source or a fading cut-off sound adds
    // another.
    if (it->second.provided && it->second.clip.use_count() == 1) unused.push_back(it);
  }
  std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a->second.lastAsked > b->second.lastAsked; });
  std::size_t kept = 0;
  for (const auto& it : unused) {
    const std::size_t bytes = it->second.clip->Samples().size() * sizeof(float);
    // A clip that does not fit is erased, but older, smaller ones may still stay: with 8 MiB to
    // keep and clips of 5, 4 and 2 MiB, newest first, the 5 and the 2 stay.
    if (kept + bytes <= keepBytes) {
      kept += bytes;
      continue;
    }
    r.clips.erase(it);
  }
}

void AudioClips::Clear() {
  TheRegistry().clips.clear();
  TheRegistry().provider = nullptr;
  TheRegistry().fetcher = nullptr;
  TheRegistry().providerRemakes = false;
}

}  // namespace engine
