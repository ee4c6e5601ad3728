#pragma once

#include <string>

// Registers every scene of the game with the engine's scene manager.
void RegisterScenes();

// The scene the game opens with when none is asked for.
std::string FirstSceneName();
