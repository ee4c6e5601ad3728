/*
 * Shows the lock overlays at start, and makes a picked chapter current before the levels menu is
 * loaded. Both methods need a PlayerStatsManager in place.
 */
#include "game/story/chapter_manager.hpp"

#include <stdexcept>

#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"

void ChapterManager::Start() {
  const int unlocked = PlayerStatsManager::Instance()->playerStats.unlockedChapters;
  // With 2 unlocked, entries 2 and 3 are shown. Overlays are only switched on here, so those of
  // open chapters must start hidden.
  for (size_t i = 0; i < chaptersLocked.size(); ++i) {
    if (static_cast<int>(i) >= unlocked && chaptersLocked[i] != nullptr) chaptersLocked[i]->SetActive(true);
  }
  engine::Prefs::SetFloat("MusicTime", 0);
}

void ChapterManager::SetCurrentChapter(int currentChapter) {
  try {
    PlayerStatsManager::Instance()->SetCurrentChapter(currentChapter);
  } catch (const std::out_of_range& e) {
    // A button bound to a chapter that does not exist opens nothing.
    engine::Log::Error(e.what());
    return;
  }
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneWithSound("LevelsMenu", buttonSound);
}
