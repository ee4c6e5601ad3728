#pragma once

#include <string>

#include "game/audio/sound_player.hpp"

// A screen's own music: an object "SceneMusic" at the root whose player starts the named track
// through the scene's sound manager as the scene opens, and which ends with the scene. `fadeIn`
// (seconds, when above 0) replaces the recipe's, e.g. to come in under a sound carried over
// from the screen before.
SoundPlayer& CreateSceneMusic(const std::string& name, float fadeIn = 0);
