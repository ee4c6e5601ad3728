#include "content/sound/game_sounds.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "content/sound/sound_synth.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "game/core/chapter_table.hpp"

namespace {

using nlohmann::json;

struct Library {
  bool providerChosen = false;  // main thread
  bool errorLogged = false;     // main thread
  std::string error;
  std::unique_ptr<SoundSynth> synth;
  json instruments;
  std::vector<std::string> names;  // effects first, then music, as the files list them
  std::map<std::string, json> recipes;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

json ReadJson(const std::filesystem::path& file) {
  const auto text = engine::Files::ReadAll(file);
  if (!text) throw std::runtime_error("cannot read " + file.string());
  return json::parse(*text);
}

engine::AudioClipPtr Render(const std::string& name) {
  Library& lib = TheLibrary();
  auto it = lib.recipes.find(name);
  if (it == lib.recipes.end() || !lib.synth) return nullptr;
  try {
    return std::make_shared<engine::AudioClip>(name, lib.synth->Render(it->second));
  } catch (const std::exception& e) {
    engine::Log::Error("Sound recipe '" + name + "' could not be rendered: " + e.what());
    return nullptr;
  }
}

// A variant ("base": another recipe's name) is its base with the variant's own members over it,
// its "transpose" added to every layer and its "addLayers" played as well.
json ResolveVariant(const json& variant, const std::map<std::string, json>& recipes) {
  const std::string baseName = variant.at("base").get<std::string>();
  auto base = recipes.find(baseName);
  if (base == recipes.end()) throw std::runtime_error("'" + variant.at("name").get<std::string>() + "' varies an unknown recipe '" + baseName + "'");
  json merged = base->second;
  for (const auto& [key, value] : variant.items()) {
    if (key != "base" && key != "addLayers" && key != "transpose") merged[key] = value;
  }
  if (variant.contains("transpose")) {
    for (json& layer : merged.at("layers")) layer["transpose"] = layer.value("transpose", 0.0) + variant.at("transpose").get<double>();
  }
  if (variant.contains("addLayers")) {
    for (const json& layer : variant.at("addLayers")) merged.at("layers").push_back(layer);
  }
  return merged;
}

// Reads the recipes once, on whichever thread asks first (the sound loader reads them behind the
// first frame); the others wait for it. Logs nothing: the log belongs to the main thread.
void ReadRecipes() {
  static std::once_flag once;
  std::call_once(once, [] {
    Library& lib = TheLibrary();
    const std::filesystem::path folder = engine::Files::ContentFolder() / "sound";
    try {
      lib.instruments = ReadJson(folder / "instruments.json");
      lib.synth = std::make_unique<SoundSynth>(lib.instruments);
      for (const char* file : {"effects.json", "music.json"}) {
        for (const json& recipe : ReadJson(folder / file)) {
          const std::string name = recipe.at("name").get<std::string>();
          const json resolved = recipe.contains("base") ? ResolveVariant(recipe, lib.recipes) : recipe;
          if (lib.recipes.emplace(name, resolved).second) lib.names.push_back(name);
        }
      }
    } catch (const std::exception& e) {
      lib.error = std::string("The game's sound recipes could not be read: ") + e.what();
    }
  });
}

// Main thread: the recipes, their error logged once, and the synthesiser as the clips' provider
// unless another was chosen.
void EnsureRecipes() {
  ReadRecipes();
  Library& lib = TheLibrary();
  if (!lib.error.empty() && !lib.errorLogged) {
    lib.errorLogged = true;
    engine::Log::Error(lib.error);
  }
  if (lib.providerChosen) return;
  lib.providerChosen = true;
  engine::AudioClips::SetProvider(Render);
}

}  // namespace

void RegisterGameSounds() {
  EnsureRecipes();
  Library& lib = TheLibrary();
  std::vector<std::string> missing;
  for (const std::string& name : lib.names) {
    if (!engine::AudioClips::Has(name)) missing.push_back(name);
  }
  if (missing.empty()) return;

  // Clips are independent, so they render side by side; registering stays on this thread.
  std::vector<std::vector<float>> samples(missing.size());
  std::vector<std::string> errors(missing.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < missing.size(); i = next++) {
      try {
        samples[i] = lib.synth->Render(lib.recipes.at(missing[i]));
      } catch (const std::exception& e) {
        errors[i] = e.what();
      }
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) {
    // Where no thread can start (the browser build has none), this one renders them all.
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& t : pool) t.join();

  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (!errors[i].empty()) {
      engine::Log::Error("Sound recipe '" + missing[i] + "' could not be rendered: " + errors[i]);
      continue;
    }
    engine::AudioClips::Register(std::make_shared<engine::AudioClip>(missing[i], std::move(samples[i])));
  }
}

Sound MakeSound(const std::string& name) {
  EnsureRecipes();
  Sound sound;
  auto it = TheLibrary().recipes.find(name);
  if (it == TheLibrary().recipes.end()) {
    engine::Log::Error("There is no sound named '" + name + "'");
    return sound;
  }
  const json& recipe = it->second;
  sound.clip = engine::AudioClips::Get(name);
  sound.volume = recipe.value("volume", 1.0f);
  sound.fadeIn = recipe.value("fadeIn", 0.0f);
  sound.fadeOut = recipe.value("fadeOut", 0.0f);
  sound.loop = recipe.value("loop", false);
  return sound;
}

void ForgetGameSounds() {
  // The recipes stay (content, read once); the provider went with the clips and is chosen again.
  TheLibrary().providerChosen = false;
  TheLibrary().errorLogged = false;
}

std::vector<std::string> GameSoundNames() {
  ReadRecipes();
  return TheLibrary().names;
}

bool IsWarningSound(const std::string& name) {
  EnsureRecipes();
  auto it = TheLibrary().recipes.find(name);
  return it != TheLibrary().recipes.end() && it->second.value("warning", false);
}

std::string ChapterMusicName(int chapter) {
  // Outside the chapters, the menus' theme, answered before the table is touched: the sound
  // loader's thread asks for it, and the table is the main thread's.
  if (chapter < 0 || chapter >= ChapterTable::kChapters) return "music_menu";
  const std::string& music = ChapterTable::Of(chapter).music;
  return music.empty() ? "music_menu" : music;
}

void UseSoundProvider(engine::AudioClips::Provider provider, bool remakes) {
  TheLibrary().providerChosen = true;
  engine::AudioClips::SetProvider(std::move(provider), remakes);
}

const nlohmann::json* FindSoundRecipe(const std::string& name) {
  ReadRecipes();
  auto it = TheLibrary().recipes.find(name);
  return it == TheLibrary().recipes.end() ? nullptr : &it->second;
}

const nlohmann::json& SoundInstruments() {
  ReadRecipes();
  return TheLibrary().instruments;
}

std::vector<float> SynthesiseSound(const std::string& name) {
  ReadRecipes();
  const Library& lib = TheLibrary();
  auto it = lib.recipes.find(name);
  if (it == lib.recipes.end() || !lib.synth) throw std::runtime_error("there is no sound recipe named '" + name + "'");
  return lib.synth->Render(it->second);
}

std::string BossMusicName(int chapter) {
  if (chapter < 0 || chapter >= ChapterTable::kChapters) return "music_menu";
  const std::string& music = ChapterTable::Of(chapter).bossMusic;
  return music.empty() ? "music_menu" : music;
}
