#include "content/sound/sound_loader.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "content/sound/clip_cache.hpp"
#include "content/sound/game_sounds.hpp"
#include "content/sound/sound_synth.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"

namespace {

enum class State {
  Queued,  // no one has started on it
  Making,  // a thread (or the main thread) is making it
  Held,    // made and held here for good (the folder would not take it)
  OnDisk,  // in the cache folder, not in memory
  Given,   // handed to the clip registry
  Failed,
};

struct Entry {
  State state = State::Queued;
  std::string key;
  engine::AudioClipPtr clip;
  std::string error;
  // Asked for ahead of a scene (Fetch): made and read into memory by a thread of its own, and
  // handed over once there.
  bool fetching = false;
  engine::AudioClipPtr fetched;
};

struct Loader {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, Entry> entries;
  std::vector<std::string> order;
  std::size_t next = 0;
  std::size_t unfinished = 0;
  bool stop = false;
  // Set while the threads are stopped: the clip each is synthesising is given up, not finished.
  std::atomic<bool> abandon{false};
  bool prepared = false;  // the entries are in place
  std::optional<ClipCache> cache;
  GameSoundCounts counts;
  std::vector<std::thread> threads;
  // A fetch's thread each (Fetch); those that have ended are joined at the next fetch, so a long
  // session does not keep one finished thread per level it loaded.
  std::vector<std::thread> fetchers;
  std::vector<std::thread::id> fetchersEnded;

  ~Loader() { Join(); }

  void Join() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    abandon = true;
    changed.notify_all();
    for (std::thread& t : threads) t.join();
    threads.clear();
    for (std::thread& t : fetchers) t.join();
    fetchers.clear();
    fetchersEnded.clear();
    abandon = false;
  }
};

Loader& TheLoader() {
  static Loader loader;
  return loader;
}

struct Made {
  std::vector<float> samples;
  bool fromCache = false;
  bool stored = false;
  bool abandoned = false;  // the threads were stopped halfway through
  std::string error;
};

// Off the lock: the slow part. A thread only checks a kept clip (`readKept` false): its samples
// are read when a scene asks for them, so a start on a full folder holds none of them.
Made Make(const ClipCache& cache, const std::string& name, const std::string& key, bool readKept = true) {
  Made made;
  if (!readKept && cache.Check(name, key)) {
    made.fromCache = true;
    return made;
  }
  if (readKept) {
    if (auto kept = cache.Load(name, key)) {
      made.samples = std::move(*kept);
      made.fromCache = true;
      return made;
    }
  }
  try {
    made.samples = SynthesiseSound(name);
    made.stored = cache.Store(name, key, made.samples);
  } catch (const SoundSynth::Abandoned&) {
    made.abandoned = true;
  } catch (const std::exception& e) {
    made.error = e.what();
  }
  return made;
}

// One clip of the start is settled; the lock is held.
void Finish(Loader& l) {
  if (l.unfinished > 0) --l.unfinished;
  l.changed.notify_all();
}

void Work(Loader& l) {
  // Behind the frames: on a phone's few cores the first frames come first.
  engine::Platform::MakeThisThreadBackground();
  SoundSynth::AbandonRendersWhen(&l.abandon);
  for (;;) {
    std::unique_lock<std::mutex> lock(l.mutex);
    l.changed.wait(lock, [&l] { return l.prepared || l.stop; });
    while (l.next < l.order.size() && l.entries[l.order[l.next]].state != State::Queued) ++l.next;
    if (l.stop || l.next >= l.order.size()) return;
    const std::string name = l.order[l.next++];
    Entry& e = l.entries[name];
    e.state = State::Making;
    const std::string key = e.key;
    const ClipCache cache = *l.cache;
    lock.unlock();

    // A kept clip is checked whole here, so that a damaged file is made again now rather than
    // when a scene asks for it.
    Made made = Make(cache, name, key, false);
    if (made.abandoned) {
      lock.lock();
      e.state = State::Queued;  // made on first use, if the program goes on
      continue;
    }
    engine::AudioClipPtr clip;
    // A clip the folder would not take stays in memory rather than being made twice.
    if (made.error.empty() && !(made.stored || made.fromCache)) clip = std::make_shared<engine::AudioClip>(name, std::move(made.samples));
    lock.lock();
    if (!made.error.empty()) {
      e.state = State::Failed;
      e.error = made.error;
    } else if (clip) {
      e.state = State::Held;
      e.clip = std::move(clip);
    } else {
      e.state = State::OnDisk;
    }
    ++(made.fromCache ? l.counts.fromCache : l.counts.synthesised);
    Finish(l);
  }
}

// The clip registry's provider: runs on the main thread when a scene first asks for a clip.
engine::AudioClipPtr Provide(const std::string& name) {
  Loader& l = TheLoader();
  std::unique_lock<std::mutex> lock(l.mutex);
  // The first thread reads the recipes right after the start; a scene built before that waits.
  l.changed.wait(lock, [&l] { return l.prepared; });
  auto it = l.entries.find(name);
  if (it == l.entries.end() || !l.cache) return nullptr;
  Entry& e = it->second;
  bool waited = false;
  for (;;) {
    switch (e.state) {
      case State::Making:
        if (!waited) ++l.counts.waitedFor;
        waited = true;
        l.changed.wait(lock, [&e] { return e.state != State::Making; });
        continue;
      case State::Held:
        // Kept here too: the registry lets go of clips no scene uses, and this one could only
        // be made again by the synthesiser.
        return e.clip;
      case State::Failed:
        engine::Log::Error("Sound recipe '" + name + "' could not be rendered: " + e.error);
        return nullptr;
      case State::Queued:
      case State::OnDisk:
      case State::Given: {
        const bool queued = e.state == State::Queued;
        if (queued) {
          e.state = State::Making;
          ++l.counts.madeOnDemand;
        }
        const std::string key = e.key;
        const ClipCache cache = *l.cache;
        lock.unlock();
        Made made = Make(cache, name, key);
        lock.lock();
        if (!made.error.empty()) {
          e.state = State::Failed;
          e.error = made.error;
          if (queued) Finish(l);
          continue;
        }
        if (queued) {
          ++(made.fromCache ? l.counts.fromCache : l.counts.synthesised);
          Finish(l);
        }
        auto clip = std::make_shared<engine::AudioClip>(name, std::move(made.samples));
        if (!made.fromCache && !made.stored) {
          // Only the synthesiser could make it again: held here for good.
          e.state = State::Held;
          e.clip = clip;
          return clip;
        }
        e.state = State::Given;
        return clip;
      }
    }
  }
}

// Reads or makes a fetched clip into memory, on a thread of the fetch's own: the main thread
// keeps drawing the loading screen meanwhile.
void FetchMake(Loader& l, const std::string& name, std::unique_lock<std::mutex>& lock) {
  auto it = l.entries.find(name);
  if (it == l.entries.end()) return;
  Entry& e = it->second;
  // One a start thread is making is finished by it, then read back here.
  l.changed.wait(lock, [&] { return e.state != State::Making || l.stop; });
  if (l.stop) {
    e.fetching = false;
    l.changed.notify_all();
    return;
  }
  if (e.state == State::Failed || e.state == State::Held) {
    e.fetching = false;
    l.changed.notify_all();
    return;
  }
  const bool queued = e.state == State::Queued;
  if (queued) e.state = State::Making;
  const std::string key = e.key;
  const ClipCache cache = *l.cache;
  lock.unlock();
  Made made = Make(cache, name, key);
  lock.lock();
  e.fetching = false;
  if (made.abandoned) {
    if (queued) e.state = State::Queued;
  } else if (!made.error.empty()) {
    e.state = State::Failed;
    e.error = made.error;
    if (queued) Finish(l);
  } else {
    if (queued) {
      ++(made.fromCache ? l.counts.fromCache : l.counts.synthesised);
      Finish(l);
    }
    auto clip = std::make_shared<engine::AudioClip>(name, std::move(made.samples));
    if (!made.fromCache && !made.stored) {
      e.state = State::Held;
      e.clip = clip;
    } else {
      e.state = State::Given;
      e.fetched = std::move(clip);
    }
  }
  l.changed.notify_all();
}

void FetchWork(Loader& l, const std::string& name) {
  engine::Platform::MakeThisThreadBackground();
  SoundSynth::AbandonRendersWhen(&l.abandon);
  std::unique_lock<std::mutex> lock(l.mutex);
  FetchMake(l, name, lock);
  // Under the lock to the end: once the main thread reads this, the thread only has to return.
  l.fetchersEnded.push_back(std::this_thread::get_id());
}

// The fetch threads that have ended are joined (the lock is held).
void JoinEndedFetchers(Loader& l) {
  std::erase_if(l.fetchers, [&l](std::thread& t) {
    if (std::find(l.fetchersEnded.begin(), l.fetchersEnded.end(), t.get_id()) == l.fetchersEnded.end()) return false;
    t.join();
    return true;
  });
  l.fetchersEnded.clear();
}

// The clip registry's fetcher (main thread): the clip once it is in memory, else null with its
// making begun on a thread.
engine::AudioClipPtr Fetch(const std::string& name, bool wait) {
  Loader& l = TheLoader();
  std::unique_lock<std::mutex> lock(l.mutex);
  if (!l.prepared) {
    if (!wait) return nullptr;
    l.changed.wait(lock, [&l] { return l.prepared; });
  }
  auto it = l.entries.find(name);
  if (it == l.entries.end() || !l.cache) return nullptr;
  Entry& e = it->second;
  for (;;) {
    if (e.fetched) return std::exchange(e.fetched, nullptr);
    if (e.state == State::Held) return e.clip;
    if (e.state == State::Failed) return nullptr;
    if (!e.fetching) {
      e.fetching = true;
      JoinEndedFetchers(l);
      try {
        l.fetchers.emplace_back(FetchWork, std::ref(l), name);
      } catch (const std::system_error&) {
        // No thread (the browser build): made here, as the scene's ask would.
        e.fetching = false;
        lock.unlock();
        return Provide(name);
      }
    }
    if (!wait) return nullptr;
    l.changed.wait(lock, [&e] { return !e.fetching; });
    if (!e.fetched && e.state != State::Held) return nullptr;  // abandoned or failed
  }
}

// The first thread's first task: the recipes read, the clips put in order and their keys worked
// out. Nothing of it is needed for the first frame.
void Prepare(Loader& l, std::vector<std::string> names) {
  if (names.empty()) names = GameSoundNames();
  const std::string theme = ChapterMusicName(-1);
  // The menu theme is the longest clip the menus need: it starts first, the effects next.
  std::stable_partition(names.begin(), names.end(), [&theme](const std::string& n) {
    const nlohmann::json* recipe = FindSoundRecipe(n);
    return n == theme || recipe == nullptr || recipe->value("kind", std::string()) != "music";
  });
  std::stable_partition(names.begin(), names.end(), [&theme](const std::string& n) { return n == theme; });
  std::map<std::string, Entry> entries;
  std::vector<std::string> order;
  const nlohmann::json& instruments = SoundInstruments();
  for (const std::string& name : names) {
    const nlohmann::json* recipe = FindSoundRecipe(name);
    if (recipe == nullptr || entries.contains(name)) continue;
    Entry e;
    e.key = ClipCache::KeyOf(*recipe, instruments);
    entries.emplace(name, std::move(e));
    order.push_back(name);
  }
  std::lock_guard<std::mutex> lock(l.mutex);
  l.entries = std::move(entries);
  l.order = std::move(order);
  l.unfinished = l.order.size();
  l.prepared = true;
  l.changed.notify_all();
}

}  // namespace

void StartGameSounds(const std::filesystem::path& cacheFolder, std::vector<std::string> names) {
  StopGameSounds();
  Loader& l = TheLoader();
  {
    std::lock_guard<std::mutex> lock(l.mutex);
    l.stop = false;
    l.prepared = false;
    l.entries.clear();
    l.order.clear();
    l.next = 0;
    l.unfinished = 0;
    l.counts = {};
    l.cache.emplace(cacheFolder);
  }
  // Kept clips are read back in a few milliseconds, and those the folder would not take are held
  // here: the registry may let go of what no scene uses.
  UseSoundProvider(Provide, true);
  engine::AudioClips::SetFetcher(Fetch);
  // Few threads: the main thread keeps a core of its own for the first frames.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 4u) - 1;
  try {
    l.threads.emplace_back([&l, names]() mutable {
      engine::Platform::MakeThisThreadBackground();
      Prepare(l, std::move(names));
      Work(l);
    });
  } catch (const std::system_error&) {
    // No thread can start (the browser build has none): the recipes are read here, and each
    // clip is made when a scene first asks for it.
    Prepare(l, std::move(names));
    return;
  }
  for (unsigned t = 1; t < threads; ++t) {
    try {
      l.threads.emplace_back(Work, std::ref(l));
    } catch (const std::system_error&) {
      break;
    }
  }
}

void StopGameSounds() {
  Loader& l = TheLoader();
  l.Join();
  std::lock_guard<std::mutex> lock(l.mutex);
  // What the threads had not reached is made on first use from here on.
  l.stop = false;
}

void WaitForGameSounds() {
  Loader& l = TheLoader();
  std::unique_lock<std::mutex> lock(l.mutex);
  l.changed.wait(lock, [&l] { return (l.prepared && l.unfinished == 0) || l.threads.empty(); });
}

GameSoundCounts GameSoundLoadCounts() {
  Loader& l = TheLoader();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.counts;
}
