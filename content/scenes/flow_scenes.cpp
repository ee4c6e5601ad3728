#include "content/scenes/flow_scenes.hpp"

#include "engine/scene_manager.hpp"

void RegisterFlowScenes() {}
