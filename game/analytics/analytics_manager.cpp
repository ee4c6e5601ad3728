/*
 * Sends two kinds of analytics event through the platform, with achievement numbers turned into
 * names by a fixed table.
 */
#include "game/analytics/analytics_manager.hpp"

#include <array>
#include <string_view>

#include "engine/platform.hpp"

namespace {
// The position is the achievement number, so reordering the entries would change the names
// reported.
constexpr std::array<std::string_view, 10> kAchievementNames{
    "A_Lomos",        "Avido_Lector", "Rata_Biblioteca", "Adicto_Laudano", "Laudanomaniac",
    "Voy_Pesca",      "Big_Fish",     "On_Fire",         "Mas_Rapido",     "Leyenda",
};
}

std::string AnalyticsManager::GetAchievementName(int achievementNumber) {
  // Checked before the cast to size_t, which would turn a negative number into a huge index.
  if (achievementNumber < 0 || achievementNumber >= static_cast<int>(kAchievementNames.size())) return {};
  return std::string(kAchievementNames[static_cast<size_t>(achievementNumber)]);
}

void AnalyticsManager::SendAchievementCustomEvent(int achievementNumber) {
  // A number outside the table still sends the event, with an empty name.
  engine::Platform::SendAnalytics("AchievementWin", {{"Name", GetAchievementName(achievementNumber)}});
}

void AnalyticsManager::SendFinalLevelCustomEvent(int currentLevel) {
  engine::Platform::SendAnalytics("LevelPassed", {{"CurrentLevel", std::to_string(currentLevel)}});
}
