/*
 * Builds the wait from timeToLoadScene at start, so the value set on the scene's component counts,
 * and checks the scene name only once that wait has ended.
 */
#include "game/scenes/auto_load_scene.hpp"

#include "engine/log.hpp"
#include "engine/scene_manager.hpp"

void AutoLoadScene::Start() {
  timeToLoad = engine::WaitForSeconds(timeToLoadScene);
  StartCoroutine(LoadSceneCoroutine());
}

engine::Coroutine AutoLoadScene::LoadSceneCoroutine() {
  co_await timeToLoad;
  if (sceneToLoad.empty()) {
    engine::Log::Error("AutoLoadScene on '" + GetObject().Name() + "' has no scene to load");
    co_return;
  }
  engine::SceneManager::LoadScene(sceneToLoad);
}
