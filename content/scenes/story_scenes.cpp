#include "content/scenes/story_scenes.hpp"

#include "engine/scene_manager.hpp"

void RegisterStoryScenes() {}
