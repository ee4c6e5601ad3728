#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math.hpp"

// Registers every scene of the game with the engine's scene manager.
void RegisterScenes();

// The scene the game opens with when none is asked for.
std::string FirstSceneName();

// The art a scene's first frame shows on its canvases, by name and size on the reference screen
// (the window rasterises it while it opens); empty for a scene that has no such list.
std::vector<std::pair<std::string, engine::Vec2>> FirstScreenArt(const std::string& scene);
