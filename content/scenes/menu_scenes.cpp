#include "content/scenes/menu_scenes.hpp"

#include "engine/scene_manager.hpp"

void RegisterMenuScenes() {}
