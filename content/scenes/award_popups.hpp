#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class Object;
}  // namespace engine
class AchievementsWinner;
class DupinWinner;

// The pop-ups of the screens that award achievements and reports (the score screen, the story
// end, the thanks screen): a canvas above the screen with the achievement pop-up and the report
// pop-up, each over a dimmed background that takes the clicks, both hidden until shown. Returns
// the two components, on an object "Awards" at the scene root that also carries the analytics
// component the achievement events go through; the caller sets their sounds.
struct AwardPopUps {
  AchievementsWinner* achievements = nullptr;
  DupinWinner* reports = nullptr;
};
AwardPopUps BuildAwardPopUps();

// A panel that pops in and, once its bool "Out" is set, shrinks away; both states last
// `seconds`, so the length read when "Out" is set is the closing delay.
std::shared_ptr<const engine::AnimatorController> PopUpController();

// The art of an achievement's picture and of its locked look, and of a report's picture.
const char* AchievementArt(int achievement);
const char* ReportArt(int report);
inline constexpr const char* kLockedAchievementArt = "achievement_locked";
inline constexpr const char* kLockedReportArt = "report_locked";
