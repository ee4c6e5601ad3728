#include "content/scenes/boss_scenes.hpp"

#include "engine/scene_manager.hpp"

void RegisterBossScenes() {}
