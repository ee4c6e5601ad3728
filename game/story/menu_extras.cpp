/*
 * Passes the scene's name and the button sound to the scene manager, if there is one.
 */
#include "game/story/menu_extras.hpp"

#include "game/scenes/game_scene_manager.hpp"

void MenuExtras::LoadExtraScene(const std::string& sceneName) {
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneWithSound(sceneName, buttonSound);
}
