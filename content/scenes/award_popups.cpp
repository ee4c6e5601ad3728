/*
 * Assembles two hidden award pop-ups on one canvas and wires them to the components that run them.
 * The art lookups turn an achievement or report number into an image name, and the builder uses
 * them to create one picture per number. Both panels share one pop animation and one layout box.
 * The visuals hang under the canvas while the components sit on a separate object, so switching a
 * panel or its dimmer off leaves its component's object active.
 */
#include "content/scenes/award_popups.hpp"

#include <array>
#include <string>

#include "content/scenes/menu_layout.hpp"
#include "content/scenes/ui_kit.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/analytics/analytics_manager.hpp"
#include "game/story/achievements_winner.hpp"
#include "game/story/dupin_winner.hpp"

using engine::Object;

namespace {

constexpr float kPopSeconds = 0.35f;
const engine::Color kDim{0, 0, 0, 0.6f};

// The position is the achievement number. A new entry also means raising the array size, the bound
// in AchievementArt and the picture loop in BuildAwardPopUps, which all repeat the count.
constexpr std::array<const char*, 10> kAchievementArt{
    "achievement_0", "achievement_1", "achievement_2", "achievement_3", "achievement_4",
    "achievement_5", "achievement_6", "achievement_7", "achievement_8", "achievement_9"};
constexpr std::array<const char*, 9> kReportArt{"report_reddeath", "report_inmateria", "report_london",
                                                "report_fish",     "report_smoke",     "report_doctor",
                                                "report_bomb",     "report_laudano",   "report_feather"};

// Covers the whole 1280x720 canvas from its centre. It is a sibling of the panel, not its parent,
// so the pop scaling leaves it alone and it has to be shown and hidden separately.
Object& Dimmer(Object& canvas, const std::string& name) {
  auto& dim = ui_kit::Image(canvas, name, "", {640, 360}, {1280, 720}, kDim);
  dim.SetBlocksClicks(true);
  dim.GetObject().SetActive(false);
  return dim.GetObject();
}

// The parchment panel that pops; its children are laid out from its centre.
Object& PopUpPanel(Object& canvas, const std::string& name, const MenuLayout::Place& place) {
  auto& panel = ui_kit::Panel(canvas, name, place.at, place.size);
  panel.SetBlocksClicks(true);
  panel.GetObject().AddComponent<engine::Animator>(PopUpController());
  panel.GetObject().SetActive(false);
  return panel.GetObject();
}

}  // namespace

// Any number outside 0 to 9 gives the locked art, so -1 and 10 are both accepted and the result is
// never null.
const char* AchievementArt(int achievement) {
  return achievement >= 0 && achievement < 10 ? kAchievementArt[static_cast<size_t>(achievement)] : kLockedAchievementArt;
}

const char* ReportArt(int report) {
  return report >= 0 && report < 9 ? kReportArt[static_cast<size_t>(report)] : kLockedReportArt;
}

// Built once, on the first call, then shared by every panel. It is handed out as const because a
// change would reach them all.
std::shared_ptr<const engine::AnimatorController> PopUpController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("PopUp");
    c->Bool("Out");
    // Grows from 0.2 to a slight overshoot of 1.06 at 0.245 s (0.35 * 0.7), then settles at full
    // size at 0.35 s.
    c->AddState("In", kPopSeconds).Scale({{0, {0.2f, 0.2f}}, {kPopSeconds * 0.7f, {1.06f, 1.06f}}, {kPopSeconds, {1, 1}}});
    c->AddState("Out", kPopSeconds).Scale({{0, {1, 1}}, {kPopSeconds, {0.05f, 0.05f}}});
    // The only transition: nothing leads from "Out" back to "In".
    c->AddTransition("In", "Out").When("Out", true);
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

AwardPopUps BuildAwardPopUps() {
  const MenuLayout layout("AwardPopUps");
  const MenuLayout::Place panel = layout.Box("PopUpPanel", {640, 360}, {800, 500});
  // Offsets run from the panel's centre with y down. With these numbers the header covers -212 to
  // -168, the picture -165 to -15, the title -13 to 43, the description 50 to 110 and the button
  // 123 to 193, all inside the panel's half-height of 250.
  const MenuLayout::Place achievementHeader = layout.Box("AchievementHeader", {0, -190}, {640, 44});
  const MenuLayout::Place achievementImage = layout.Box("AchievementImage", {0, -90}, {150, 150});
  const MenuLayout::Place achievementTitle = layout.Box("AchievementTitle", {0, 15}, {660, 56});
  const MenuLayout::Place achievementDescription = layout.Box("AchievementDescription", {0, 80}, {660, 60});
  const MenuLayout::Place achievementClose = layout.Box("AchievementClose", {0, 158}, {220, 70});
  const MenuLayout::Place dupinHeader = layout.Box("DupinHeader", {0, -190}, {640, 44});
  const MenuLayout::Place dupinImage = layout.Box("DupinImage", {0, -70}, {160, 160});
  const MenuLayout::Place dupinTitle = layout.Box("DupinTitle", {0, 52}, {660, 56});
  const MenuLayout::Place dupinHint = layout.Box("DupinHint", {0, 100}, {660, 40});
  const MenuLayout::Place dupinClose = layout.Box("DupinClose", {0, 158}, {220, 70});
  Object& canvas = ui_kit::Canvas("AwardsCanvas", 50);
  Object& awards = Object::Create("Awards");
  awards.AddComponent<AnalyticsManager>();
  AwardPopUps out;

  auto& achievements = awards.AddComponent<AchievementsWinner>();
  achievements.achievementBackground = &Dimmer(canvas, "AchievementBackground");
  Object& popUp = PopUpPanel(canvas, "AchievementPopOut", panel);
  achievements.achievementPopOut = &popUp;
  ui_kit::Text(popUp, "AchievementHeader", achievementHeader.at, achievementHeader.size, 30, "UI_NewAchievement");
  // Pushed in number order, so an index in the list is the achievement number. All ten share one
  // spot, and none is switched off here.
  for (int i = 0; i < 10; ++i) {
    achievements.achievementImages.push_back(&ui_kit::Image(popUp, "AchievementImage" + std::to_string(i),
                                                            AchievementArt(i), achievementImage.at, achievementImage.size)
                                                  .GetObject());
  }
  achievements.textAchievementTitle =
      &ui_kit::Text(popUp, "AchievementTitle", achievementTitle.at, achievementTitle.size, 42);
  achievements.textAchievementDescription =
      &ui_kit::Text(popUp, "AchievementDescription", achievementDescription.at, achievementDescription.size, 30);
  // The click handler outlives this function, so it copies the component's address. That address
  // must stay valid while the button can be pressed, even after DupinWinner joins the same object
  // below.
  AchievementsWinner* a = &achievements;
  // Escape and Enter close a pop-up first: the screen under it is never left unseen.
  engine::UiButton& closeAchievement = ui_kit::Button(popUp, "AchievementClose", achievementClose.at, achievementClose.size,
                                                      "UI_Close", [a] { a->CheckFromCloseButton(); });
  closeAchievement.SetBackControl(true);
  closeAchievement.SetConfirmControl(true);
  out.achievements = a;

  auto& reports = awards.AddComponent<DupinWinner>();
  reports.dupinBackground = &Dimmer(canvas, "DupinBackground");
  Object& report = PopUpPanel(canvas, "DupinPopOut", panel);
  reports.dupinPopOut = &report;
  ui_kit::Text(report, "DupinHeader", dupinHeader.at, dupinHeader.size, 30, "UI_NewReport");
  // Same rule as the achievement pictures: the list index is the report number, and the bound must
  // match kReportArt.
  for (int i = 0; i < 9; ++i) {
    reports.dupinImages.push_back(
        &ui_kit::Image(report, "DupinImage" + std::to_string(i), ReportArt(i), dupinImage.at, dupinImage.size).GetObject());
  }
  reports.textDupinTitle = &ui_kit::Text(report, "DupinTitle", dupinTitle.at, dupinTitle.size, 40);
  ui_kit::Text(report, "DupinHint", dupinHint.at, dupinHint.size, 28, "UI_ReportHint");
  DupinWinner* r = &reports;
  engine::UiButton& closeReport =
      ui_kit::Button(report, "DupinClose", dupinClose.at, dupinClose.size, "UI_Close", [r] { r->HideDupinPanel(); });
  closeReport.SetBackControl(true);
  closeReport.SetConfirmControl(true);
  out.reports = r;
  return out;
}
