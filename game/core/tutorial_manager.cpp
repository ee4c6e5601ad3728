#include "game/core/tutorial_manager.hpp"

#include <string>

#include "engine/platform.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/scenes/loading_level.hpp"

void TutorialManager::LoadLevelForCurrentChapter() {
  // A tutorial asked for again from the levels menu goes back there: no level starts.
  if (LoadingLevel::IsReplayingTutorial()) {
    LoadingLevel::ForgetTutorialReplay();
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneWithSound("LevelsMenu", buttonSound);
    return;
  }
  // The level the tutorial leads into: the chapter's first for a new player, a later one for a
  // save that has come further with the tutorial unseen.
  const PlayerStatsManager* stats = PlayerStatsManager::Instance();
  const int level = stats != nullptr ? stats->CurrentLevelOfChapter() : 0;
  engine::Platform::SendAnalytics("LevelStarted", {{"CurrentLevel", std::to_string(level)}});
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadLevelSceneAsync(buttonSound);
}
