#pragma once

#include <string>

#include "engine/component.hpp"

// Reports chapter ends and won achievements to the analytics service, turning numbers into the
// names the events use. Scenes that send these events carry one; without it nothing is sent.
class AnalyticsManager : public engine::Component {
 public:
  // "AchievementWin" with "Name" = the achievement's name.
  void SendAchievementCustomEvent(int achievementNumber);
  // "LevelPassed" with "CurrentLevel" = the chapter just finished.
  void SendFinalLevelCustomEvent(int currentLevel);
  // The achievement's event name; the empty text outside 0..9.
  static std::string GetAchievementName(int achievementNumber);
};
