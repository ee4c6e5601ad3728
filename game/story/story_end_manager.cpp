/*
 * Closes a chapter from a single pass through Start, which copies the chapter and level out of
 * PlayerStatsManager and works from those copies. The fish and texts follow the copies, the stored
 * progress moves on when the level was 4, and awards not yet recorded go to AchievementsWinner
 * last. Without an AchievementsWinner just the awards are skipped. The two load methods leave the
 * screen through GameSceneManager.
 */
#include "game/story/story_end_manager.hpp"

#include <algorithm>

#include "engine/localization.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/ui_panels.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/story/achievements_winner.hpp"

namespace {
void LoadWithSound(const std::string& scene, const Sound& sound) {
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneWithSound(scene, sound);
}

// What finishing a chapter's story earns, checked in this order.
struct StoryAward {
  bool isReport;
  int index;
  int chapter;
};
// Finishing chapter 1 earns achievement 1 and report 3, chapter 3 earns achievement 2 and report
// 7, and chapter 0 report 1 alone; chapters 2 and 4 match no row.
constexpr StoryAward kAwards[] = {{false, 1, 1}, {false, 2, 3}, {true, 1, 0}, {true, 3, 1}, {true, 7, 3}};
}  // namespace

void StoryEndManager::Start() {
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  currentChapter = stats->CurrentChapter();
  currentLevelOfChapter = stats->CurrentLevelOfChapter();

  // The fish of the boss level, also when the chapter has already moved past it.
  const int bossLevel = std::min(currentLevelOfChapter, 4);
  int found = 0;
  if (currentChapter >= 0 && currentChapter < 5 && bossLevel >= 0) {
    found = stats->fishesInLevel[static_cast<size_t>(currentChapter)].fishesInLevel[static_cast<size_t>(bossLevel)];
  }
  for (size_t j = 0; j < fishesOn.size(); ++j) {
    const bool shown = static_cast<int>(j) < found;
    if (fishesOn[j] != nullptr) fishesOn[j]->SetActive(shown);
    if (j < fishesOff.size() && fishesOff[j] != nullptr) fishesOff[j]->SetActive(!shown);
  }

  // Only the arrival from the boss fight moves the chapter on: coming back from the reports
  // gallery must not move it again.
  if (currentLevelOfChapter == 4) {
    // The stored level goes from 4 to 5, so a later Start fails the test above, while the cap at 4
    // still finds the boss level's fish.
    stats->SetCurrentLevelOfChapter(stats->CurrentLevelOfChapter() + 1);
    stats->AddProgressToCurrentChapter();
  }
  SetTitleDescriptionAndImageForCurrentChapter();

  AchievementsWinner* winner = AchievementsWinner::Instance();
  if (winner == nullptr) return;
  for (const StoryAward& award : kAwards) {
    if (award.chapter != currentChapter) continue;
    const auto i = static_cast<size_t>(award.index);
    if (award.isReport) {
      // Reports are only queued here, so CheckForWonAchievements has to come after the loop, when
      // the queue is full.
      if (!stats->playerStats.dupinReports[i]) winner->dupinWinnerList.push_back(award.index);
    } else if (!stats->playerStats.achievemenents[i]) {
      winner->WinAchievement(award.index);
    }
  }
  winner->CheckForWonAchievements();
}

void StoryEndManager::SetTitleDescriptionAndImageForCurrentChapter() {
  ShowOnly(chapterImages, currentChapter);
  const std::string number = std::to_string(currentChapter);
  if (chapterTitleText != nullptr) chapterTitleText->SetText(engine::Localization::Get("Chapter_title0" + number));
  if (storyNextText != nullptr) storyNextText->SetText(engine::Localization::Get("Story_text_next" + number));
}

void StoryEndManager::LoadMainMenuWithSound() { LoadWithSound("MainMenu", buttonRavenSound); }

void StoryEndManager::LoadDupinWithSound() { LoadWithSound("Dupin", buttonMenuSound); }
