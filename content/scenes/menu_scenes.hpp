#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math.hpp"

// The menus: "Splash" (the game's first scene), "MainMenu" with its options (the settings) and
// learning views, "LevelsMenu" with the chapter choice, "StoryEnd" and "ThanksForPlaying".
void RegisterMenuScenes();

// The art of the splash's first frame, at its sizes on the reference screen.
std::vector<std::pair<std::string, engine::Vec2>> SplashArt();
