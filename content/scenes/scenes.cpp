/*
 * Gathers the registration of the scene groups behind one call and names the opening scene, a name
 * that must stay equal to the one tested below for the first frame's art.
 */
#include "content/scenes/scenes.hpp"

#include "content/scenes/boss_scenes.hpp"
#include "content/scenes/flow_scenes.hpp"
#include "content/scenes/level_scene.hpp"
#include "content/scenes/menu_scenes.hpp"
#include "content/scenes/screen_scenes.hpp"
#include "content/scenes/story_scenes.hpp"
#include "engine/scene_manager.hpp"

void RegisterScenes() {
  RegisterScreenScenes();
  RegisterLevelScenes();
  RegisterFlowScenes();
  RegisterMenuScenes();
  RegisterStoryScenes();
  RegisterBossScenes();
}

// The game opens on the splash, which leads to the main menu.
std::string FirstSceneName() { return "Splash"; }

std::vector<std::pair<std::string, engine::Vec2>> FirstScreenArt(const std::string& scene) {
  if (scene == "Splash") return SplashArt();
  // Any other name, even one never registered, gets an empty list rather than an error.
  return {};
}
