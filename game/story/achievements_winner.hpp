#pragma once

#include <vector>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

// Queues the achievements and reports a screen finds earned, records each achievement when it
// is shown, and shows them one after another.
class AchievementsWinner : public engine::Component {
 public:
  // The most recently created one.
  static AchievementsWinner* Instance();

  // Achievements to show, in the order queued, and the reports the screen queued.
  std::vector<int> achievementsWon;
  std::vector<int> dupinWinnerList;
  Sound achievementWinSound;
  // The pop-up and its dimmed background; may be unset (the queue still records).
  engine::Object* achievementPopOut = nullptr;
  engine::Object* achievementBackground = nullptr;
  std::vector<engine::Object*> achievementImages;

  void WinAchievement(int achievementNumber);
  // Shows (and records) the first queued achievement, or when none is left, the queued report.
  void CheckForWonAchievements();
  void CheckForDupin();
  void OffPopOut();

  void Awake() override;
  void OnDestroy() override;
};
