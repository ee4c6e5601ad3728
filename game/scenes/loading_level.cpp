#include "game/scenes/loading_level.hpp"

#include <array>
#include <memory>

#include "engine/engine.hpp"
#include "engine/scene_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"

namespace {

struct ChapterScenes {
  const char* level;
  const char* boss;
};

constexpr std::array<ChapterScenes, 5> kChapterScenes{{
    {"LevelParis", "Orangutan"},
    {"LevelLondon", "Automata"},
    {"LevelSea", "AnnabelLee"},
    {"LevelMaelstrom", "Bestia"},
    {"LevelCastle", "Templario"},
}};

constexpr int kBossLevel = 4;

}  // namespace

std::string LoadingLevel::GetLevelNameToLoad(int currentChapter, int currentLevelOfChapter) {
  if (currentChapter < 0 || currentChapter >= static_cast<int>(kChapterScenes.size())) return "LevelParis";
  const ChapterScenes& scenes = kChapterScenes[static_cast<size_t>(currentChapter)];
  return currentLevelOfChapter == kBossLevel ? scenes.boss : scenes.level;
}

std::string LoadingLevel::GetLevelNameToLoad(int currentChapter) {
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  return GetLevelNameToLoad(currentChapter, stats != nullptr ? stats->CurrentLevelOfChapter() : 0);
}

std::string LoadingLevel::ChooseSceneToLoad() {
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  if (stats == nullptr) return "LevelParis";
  const int chapter = stats->CurrentChapter();
  if (chapter == 0 && !stats->IsTutorial1Completed()) {
    stats->SetTutorial1Completed();
    return "Tutorial";
  }
  if (chapter == 1 && !stats->IsTutorial2Completed()) {
    stats->SetTutorial2Completed();
    return "Tutorial2";
  }
  return GetLevelNameToLoad(chapter);
}

void LoadingLevel::Start() { StartCoroutine(LoadLevelSceneCoroutine()); }

engine::Coroutine LoadingLevel::LoadLevelSceneCoroutine() {
  sceneBeingLoaded = ChooseSceneToLoad();
  const std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(sceneBeingLoaded);
  // A scene missing from the build is logged by the engine and never completes.
  while (load != nullptr && !load->IsDone() && !load->Failed()) co_await engine::NextFrame();
}
