#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clips.hpp"
#include "game/audio/sound.hpp"

// The game's clips, synthesised from the recipes in content/sound/ (README.md lists the names).

// Reads the recipes and synthesises every clip into engine::AudioClips. Call once at start;
// later calls do nothing. Clips asked for before it are made on first use.
void RegisterGameSounds();

// A Sound for the named clip with its recipe's volume, fades and looping. An unknown name gives
// a Sound with no clip (logged), which the sound manager plays as silence.
Sound MakeSound(const std::string& name);

// Forgets which clip provider was chosen, so the next use installs it again as a fresh start
// would (tests clear every clip and the provider between cases and call this with it).
void ForgetGameSounds();

// Every clip name the recipes define, effects first, then music.
std::vector<std::string> GameSoundNames();

// Whether the clip warns of a danger (its recipe says "warning": true); such a clip must carry
// enough energy above 300 Hz to be heard on a phone's speaker.
bool IsWarningSound(const std::string& name);

// The gameplay track of a chapter (0 Paris .. 4 Castle), e.g. "music_paris"; the menu theme for
// any other number.
std::string ChapterMusicName(int chapter);

// For the clip loaders (sound_loader.hpp). UseSoundProvider puts `provider` in place of the
// synthesiser as the maker of the clips asked for from now on (main thread). The others may be
// called from any thread: a clip's recipe (null when unknown) and the instruments the recipes
// play, as read from content/sound/ (read once, by whichever thread asks first). `remakes`: the
// provider can make a clip again quickly, so clips no scene holds any more may be let go.
void UseSoundProvider(engine::AudioClips::Provider provider, bool remakes = false);
const nlohmann::json* FindSoundRecipe(const std::string& name);
const nlohmann::json& SoundInstruments();
// The named clip's samples, synthesised now. Throws std::runtime_error for an unknown name or a
// malformed recipe. Safe on any thread once the recipes are read (GameSoundNames reads them).
std::vector<float> SynthesiseSound(const std::string& name);

// The boss fight's variant of a chapter's track, e.g. "music_paris_boss"; the menu theme for any
// other number.
std::string BossMusicName(int chapter);
