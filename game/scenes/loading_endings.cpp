/*
 * Waits a moment, then picks the ending scene from the current chapter and loads it in the
 * background, looking once a frame until the load is done or has failed.
 */
#include "game/scenes/loading_endings.hpp"

#include <memory>

#include "engine/engine.hpp"
#include "engine/scene_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"

namespace {
constexpr int kLastChapter = 4;
}

std::string LoadingEndings::GetEndingSceneName(int currentChapter) {
  return currentChapter == kLastChapter ? "ComicTheEnd" : "Dialogues";
}

void LoadingEndings::Start() { StartCoroutine(LoadEndingSceneCoroutine()); }

engine::Coroutine LoadingEndings::LoadEndingSceneCoroutine() {
  co_await engine::WaitForSeconds(waitBeforeLoading);
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  // Without a stats manager chapter 0 is assumed, which gives "Dialogues".
  const std::string scene = GetEndingSceneName(stats != nullptr ? stats->CurrentChapter() : 0);
  const std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(scene);
  while (load != nullptr && !load->IsDone() && !load->Failed()) co_await engine::NextFrame();
}
