/*
 * Update polls the reload key and, on a press, rereads the chapter table, then loads the active
 * scene again by name.
 */
#include "app/lib/dev_scene_reloader.hpp"

#include <string>

#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/chapter_table.hpp"

DevSceneReloader& DevSceneReloader::Install() {
  engine::Object& tools = engine::Object::Create("DevTools");
  tools.MarkPersistent();
  return tools.AddComponent<DevSceneReloader>();
}

void DevSceneReloader::Update() {
  if (!engine::Input::ReloadPressed()) return;
  const std::string scene = engine::SceneManager::ActiveSceneName();
  // An empty name means no scene to rebuild.
  if (scene.empty()) return;
  engine::Log::Info("Dev: rebuilding " + scene + " from its data files");
  // Must precede the load, so the scene is built from the reread table.
  ChapterTable::Reload();
  engine::SceneManager::LoadScene(scene);
}
