#include "game/scenes/loading_level.hpp"

#include <array>
#include <memory>
#include <utility>

#include "engine/engine.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/chapter_table.hpp"
#include "game/persistence/player_stats_manager.hpp"

namespace {

constexpr int kBossLevel = 4;

struct TutorialReplay {
  std::string pending;     // the tutorial the next loading scene goes to
  bool replaying = false;  // the tutorial playing now was asked for again
};

TutorialReplay& Replay() {
  static TutorialReplay replay;
  return replay;
}

}  // namespace

std::string LoadingLevel::GetLevelNameToLoad(int currentChapter, int currentLevelOfChapter) {
  // A chapter outside the game plays the first chapter's levels.
  if (currentChapter < 0 || currentChapter >= ChapterTable::kChapters) return ChapterTable::Of(0).levelScene;
  const ChapterFacts& scenes = ChapterTable::Of(currentChapter);
  return currentLevelOfChapter == kBossLevel ? scenes.bossScene : scenes.levelScene;
}

std::string LoadingLevel::GetLevelNameToLoad(int currentChapter) {
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  return GetLevelNameToLoad(currentChapter, stats != nullptr ? stats->CurrentLevelOfChapter() : 0);
}

std::string LoadingLevel::TutorialOfChapter(int chapter) {
  if (chapter == 0) return "Tutorial";
  if (chapter == 1) return "Tutorial2";
  return "";
}

void LoadingLevel::RequestTutorialReplay(const std::string& tutorialScene) {
  if (tutorialScene == "Tutorial" || tutorialScene == "Tutorial2") Replay().pending = tutorialScene;
}

bool LoadingLevel::IsReplayingTutorial() { return Replay().replaying; }

void LoadingLevel::ForgetTutorialReplay() { Replay() = {}; }

std::string LoadingLevel::ChooseSceneToLoad() {
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  if (!Replay().pending.empty()) {
    std::string tutorial = std::exchange(Replay().pending, {});
    Replay().replaying = true;
    // Seen now, as a first visit would mark it; nothing else of the save changes.
    if (stats != nullptr && tutorial == "Tutorial" && !stats->IsTutorial1Completed()) stats->SetTutorial1Completed();
    if (stats != nullptr && tutorial == "Tutorial2" && !stats->IsTutorial2Completed()) stats->SetTutorial2Completed();
    return tutorial;
  }
  Replay().replaying = false;
  if (stats == nullptr) return ChapterTable::Of(0).levelScene;
  const int chapter = stats->CurrentChapter();
  // A save can reach a boss fight with its chapter's tutorial unseen (one written before the
  // tutorials were recorded): the fight comes first, and the tutorial waits for the chapter's
  // next level, where what it teaches is used.
  if (stats->CurrentLevelOfChapter() == kBossLevel) return GetLevelNameToLoad(chapter);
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

std::string LoadingLevel::MusicOfScene(const std::string& scene) {
  for (int c = 0; c < ChapterTable::kChapters; ++c) {
    const ChapterFacts& chapter = ChapterTable::Of(c);
    if (scene == chapter.bossScene) return chapter.bossMusic;
    if (scene == chapter.levelScene) return chapter.music;
  }
  // The tutorials play their chapter's level music.
  const PlayerStatsManager* stats = PlayerStatsManager::Instance();
  const int chapter = stats != nullptr ? stats->CurrentChapter() : 0;
  return ChapterTable::Of(chapter >= 0 && chapter < ChapterTable::kChapters ? chapter : 0).music;
}

void LoadingLevel::Start() { StartCoroutine(LoadLevelSceneCoroutine()); }

engine::Coroutine LoadingLevel::LoadLevelSceneCoroutine() {
  sceneBeingLoaded = ChooseSceneToLoad();
  // Its music is made or read while this screen shows: on a first start it is synthesised, which
  // takes longer than many frames.
  const std::shared_ptr<engine::AsyncOperation> load =
      engine::SceneManager::LoadSceneAsync(sceneBeingLoaded, {MusicOfScene(sceneBeingLoaded)});
  // A scene missing from the build is logged by the engine and never completes.
  while (load != nullptr && !load->IsDone() && !load->Failed()) co_await engine::NextFrame();
}
