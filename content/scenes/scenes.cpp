#include "content/scenes/scenes.hpp"

#include "content/scenes/level_scene.hpp"
#include "content/scenes/screen_scenes.hpp"
#include "engine/scene_manager.hpp"

void RegisterScenes() {
  // The game's opening scene until the menus exist: an empty stage.
  engine::SceneManager::Register("Boot", [] {});
  RegisterScreenScenes();
  RegisterLevelScenes();
}

std::string FirstSceneName() { return "Boot"; }
