/*
 * Keeps a tutorial's progress on a persistent object found by name: a reload of the same scene
 * gets the old record back, while a record of another scene is destroyed and replaced.
 */
#include "game/core/tutorial_progress.hpp"

#include "engine/find.hpp"
#include "engine/object.hpp"
#include "engine/scene_manager.hpp"

namespace {
constexpr const char* kObjectName = "TutorialProgress";
}

TutorialProgress& TutorialProgress::ForActiveScene() {
  const std::string& scene = engine::SceneManager::ActiveSceneName();
  if (engine::Object* kept = engine::Find::ByName(kObjectName)) {
    auto* progress = kept->GetComponent<TutorialProgress>();
    if (progress != nullptr && progress->scene == scene) return *progress;
    // Another tutorial's, not yet let go: this one starts afresh.
    engine::Object::Destroy(*kept);
  }
  engine::Object& holder = engine::Object::Create(kObjectName);
  holder.MarkPersistent();
  auto& progress = holder.AddComponent<TutorialProgress>();
  progress.scene = scene;
  return progress;
}

void TutorialProgress::Update() {
  // Reloading the tutorial leaves the scene name equal, so the record outlives a crash and goes
  // only when the name differs.
  if (engine::SceneManager::ActiveSceneName() != scene) engine::Object::Destroy(GetObject());
}
