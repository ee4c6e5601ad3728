/*
 * Fills the gallery from the saved report flags and runs the panel that shows one report. Opening
 * a report turns its index into a name, which forms the keys of its title and text, and shows the
 * picture of the same index. Closing is done in two steps, the closing animation and then a
 * delayed hide, with closing_ set in between so that a reopening can call off the hide.
 */
#include "game/story/dupin_manager.hpp"

#include "engine/anim/animator.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/menus_music_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/ui_panels.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/story/dupin_winner.hpp"

namespace {
constexpr int kFeatherReport = 8;
}

std::string DupinManager::GetDupinName(int dupinIndex) { return DupinWinner::GetDupinName(dupinIndex); }

void DupinManager::Start() {
  // This is a copy: a report unlocked after this point does not reach the gallery until Start runs
  // again.
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) dupinReports = stats->playerStats.dupinReports;
  SetUIElements();
  if (panelDupin != nullptr) dupinPanelAnimator = panelDupin->GetComponent<engine::Animator>();
  MenusMusicManager* music = MenusMusicManager::Instance();
  SoundManager* sound = SoundManager::Instance();
  // A missing sound manager counts as sound being on.
  if (music != nullptr && (sound == nullptr || !sound->isGlobalSoundDisabled)) music->PlayMusic();
}

void DupinManager::SetUIElements() {
  // The nine flags drive the loop, and the icon lists may be shorter or have gaps.
  for (size_t i = 0; i < dupinReports.size(); ++i) {
    const bool unlocked = dupinReports[i];
    engine::Object* icon = i < dupinIcons.size() ? dupinIcons[i] : nullptr;
    if (icon != nullptr) {
      icon->SetActive(unlocked);
      if (auto* button = icon->GetComponentInParent<engine::UiButton>()) button->SetInteractable(unlocked);
    }
    if (i < lockedDupinIcons.size() && lockedDupinIcons[i] != nullptr) lockedDupinIcons[i]->SetActive(!unlocked);
  }
}

void DupinManager::ShowDupinReportPanel(int dupinIndex) {
  const std::string name = GetDupinName(dupinIndex);
  // An empty name means an index outside 0..8, so nothing on screen changes for it.
  if (name.empty()) return;
  if (closing_) {
    // Opened again while closing: the pending close would hide the new report.
    CancelInvoke();
    closing_ = false;
    PanelDupinOff();
  }
  if (panelDupin != nullptr) panelDupin->SetActive(true);
  if (textTitleDupinReport != nullptr) textTitleDupinReport->SetText(engine::Localization::Get("Dupin_Title_" + name));
  if (textDupinReport != nullptr) textDupinReport->SetText(engine::Localization::Get("Dupin_Text_" + name));
  ShowOnly(dupinImages, dupinIndex);
  if (dupinIndex == kFeatherReport && engine::Prefs::GetInt("DupinFeatherReaded", 0) == 0) {
    engine::Platform::SendAnalytics("DupinFeather", {{"Readed", "True"}});
    engine::Prefs::SetInt("DupinFeatherReaded", 1);
    engine::Log::Info("Enviado evento de DupinFeather");
  }
}

void DupinManager::HideDupinPanel() {
  // A second close while the first is under way would schedule another hide.
  if (closing_) return;
  closing_ = true;
  const float delay = PlayOut(dupinPanelAnimator);
  Invoke(
      [this] {
        closing_ = false;
        PanelDupinOff();
      },
      delay);
}

void DupinManager::PanelDupinOff() {
  if (panelDupin != nullptr) panelDupin->SetActive(false);
}
