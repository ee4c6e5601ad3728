#pragma once

#include "game/audio/menus_music_manager.hpp"

// The menu music player as every menu scene places it: an object "MenusMusicManager" at the root
// with the piano theme on a looping source and a second source for button sounds. In a scene met
// after the first, the new copy destroys itself and the surviving one keeps playing.
MenusMusicManager& CreateMenusMusicObject();
