#pragma once

#include "game/level/level.hpp"

// The five level scenes ("LevelParis" .. "LevelCastle"): one builder, chapter settings apart.
void RegisterLevelScenes();

// The scene name of a chapter's ordinary levels.
const char* LevelSceneName(Level chapter);
