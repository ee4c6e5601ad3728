#include "game/core/tutorial_manager.hpp"

#include "engine/platform.hpp"
#include "game/scenes/game_scene_manager.hpp"

void TutorialManager::LoadLevelForCurrentChapter() {
  engine::Platform::SendAnalytics("LevelStarted", {{"CurrentLevel", "0"}});
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadLevelSceneAsync(buttonSound);
}
