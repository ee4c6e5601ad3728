#include "content/scenes/scenes.hpp"

#include "content/scenes/screen_scenes.hpp"
#include "engine/scene_manager.hpp"

void RegisterScenes() {
  // The game's opening scene until the menus exist: an empty stage.
  engine::SceneManager::Register("Boot", [] {});
  RegisterScreenScenes();
}

std::string FirstSceneName() { return "Boot"; }
