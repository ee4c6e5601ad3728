#pragma once

#include <vector>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class Animator;
class UiText;
}  // namespace engine
class AnalyticsManager;
class DupinWinner;

// Queues the achievements and reports a screen finds earned, records each achievement when it
// is shown, and shows them one after another in a pop-up the player closes; after the last one
// the queued report is announced.
class AchievementsWinner : public engine::Component {
 public:
  // The most recently created one.
  static AchievementsWinner* Instance();

  // Achievements to show, in the order queued, and the reports the screen queued.
  std::vector<int> achievementsWon;
  std::vector<int> dupinWinnerList;
  Sound achievementWinSound;
  // The pop-up (with an animator that has the bool "Out") and its dimmed background. Without a
  // pop-up the queue is still recorded, each achievement leading straight to the next, since
  // there is nothing for the player to close.
  engine::Object* achievementPopOut = nullptr;
  engine::Object* achievementBackground = nullptr;
  // One picture per achievement, by index.
  std::vector<engine::Object*> achievementImages;
  engine::UiText* textAchievementTitle = nullptr;
  engine::UiText* textAchievementDescription = nullptr;

  // Run time.
  engine::Animator* popOutAnimator = nullptr;
  DupinWinner* dupinWinner = nullptr;
  AnalyticsManager* analyticsManager = nullptr;

  void WinAchievement(int achievementNumber);
  // Shows (and records) the first queued achievement, or when none is left, the queued report.
  void CheckForWonAchievements();
  void CheckForDupin();
  // The pop-up's close control: plays "Out", then hides the pop-up and shows what comes next.
  void CheckFromCloseButton();
  void OffPopOut();
  void SendAchievementAnalytics(int achievementNumber);

  // True from a close until the pop-up is gone, so a second tap cannot skip the next pop-up.
  bool IsClosing() const { return closing_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool closing_ = false;
};
