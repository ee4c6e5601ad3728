/*
 * Copies the counters and won flags out of the player statistics once, at start, then fills the
 * gallery from those copies. Statistics that change later do not show here by themselves.
 */
#include "game/story/achievements_manager.hpp"

#include <algorithm>

#include "engine/ui/ui_text.hpp"
#include "game/persistence/player_stats_manager.hpp"

// With a target of 15, a count of 7 gives "7/15" and a count of 20 gives "15/15".
std::string AchievementsManager::CounterText(int count, int target) {
  return std::to_string(std::min(count, target)) + "/" + std::to_string(target);
}

void AchievementsManager::Start() {
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    laudanoCounter = stats->playerStats.laudanoCounter;
    fishCounter = stats->playerStats.fishesCounter;
    inkCounter = stats->playerStats.inkCounter;
    achievements = stats->playerStats.achievemenents;
  }
  SetUIElements();
}

void AchievementsManager::SetUIElements() {
  // The icon lists may be shorter than the flags or hold nulls; such entries are skipped.
  for (size_t i = 0; i < achievements.size(); ++i) {
    if (i < achievementsIcons.size() && achievementsIcons[i] != nullptr) achievementsIcons[i]->SetActive(achievements[i]);
    if (i < lockedAchievementsIcons.size() && lockedAchievementsIcons[i] != nullptr) {
      lockedAchievementsIcons[i]->SetActive(!achievements[i]);
    }
  }
  // Each counter feeds two labels with different targets: 20 laudano reads "15/15" on the first
  // and "20/35" on the second.
  const struct {
    engine::UiText* label;
    int count;
    int target;
  } counters[] = {
      {textLaudanoCounter, laudanoCounter, 15}, {textLaudanoCounter2, laudanoCounter, 35},
      {textFishCounter, fishCounter, 15},       {textFishCounter2, fishCounter, 50},
      {textInkCounter, inkCounter, 5},          {textInkCounter2, inkCounter, 15},
  };
  for (const auto& c : counters) {
    if (c.label != nullptr) c.label->SetText(CounterText(c.count, c.target));
  }
}
