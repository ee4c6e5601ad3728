/*
 * Unlocks a report and announces it in a pop-up. The flag is set and saved before the pop-up is
 * touched, so the unlock does not depend on the pop-up's objects being set. Closing plays the
 * animation, waits for the delay PlayOut returns, then hides both pop-up and background. The names
 * kept here also serve the reports gallery.
 */
#include "game/story/dupin_winner.hpp"

#include <array>

#include "engine/anim/animator.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/trace.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/ui_panels.hpp"
#include "game/persistence/player_stats_manager.hpp"

namespace {
DupinWinner* instance = nullptr;
}

DupinWinner* DupinWinner::Instance() { return instance; }

void DupinWinner::Awake() { instance = this; }

void DupinWinner::Start() {
  if (dupinPopOut != nullptr) dupinAnimator = dupinPopOut->GetComponent<engine::Animator>();
}

void DupinWinner::OnDestroy() {
  // If another object has woken since and taken the pointer, it keeps it.
  if (instance == this) instance = nullptr;
}

std::string DupinWinner::GetDupinName(int dupinIndex) {
  // The position is the report's index, shared with the saved flags and the pictures: index 4
  // gives "smoke" and the key "Dupin_Title_smoke". Changing the order would tie saved unlocks to
  // other reports.
  static const std::array<const char*, 9> names{"reddeath", "inmateria", "london", "fish",   "smoke",
                                                "doctor",   "bomb",      "laudano", "feather"};
  if (dupinIndex < 0 || dupinIndex >= static_cast<int>(names.size())) return "";
  return names[static_cast<size_t>(dupinIndex)];
}

void DupinWinner::WinDupin(int dupinNumber) {
  // This check also keeps the index into dupinReports below within its range.
  if (GetDupinName(dupinNumber).empty()) {
    engine::Log::Warning("No report " + std::to_string(dupinNumber));
    return;
  }
  if (dupinWinSound.clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFxSound(dupinWinSound);
  }
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    stats->playerStats.dupinReports[static_cast<size_t>(dupinNumber)] = true;
    stats->SavePlayerData();
  }
  if (dupinPopOut != nullptr) dupinPopOut->SetActive(true);
  if (dupinBackground != nullptr) dupinBackground->SetActive(true);
  ShowOnly(dupinImages, dupinNumber);
  if (textDupinTitle != nullptr) {
    textDupinTitle->SetText(engine::Localization::Get("Dupin_Title_" + GetDupinName(dupinNumber)));
  }
  engine::Log::Info("Report unlocked: " + std::to_string(dupinNumber));
  if (engine::Trace::Enabled()) engine::Trace::Event("report", {{"n", dupinNumber}});
}

void DupinWinner::HideDupinPanel() {
  // Repeated taps on close leave a single hide pending.
  if (closing_) return;
  closing_ = true;
  const float delay = PlayOut(dupinAnimator);
  Invoke(
      [this] {
        closing_ = false;
        OffPopOut();
      },
      delay);
}

void DupinWinner::OffPopOut() {
  if (dupinPopOut != nullptr) dupinPopOut->SetActive(false);
  if (dupinBackground != nullptr) dupinBackground->SetActive(false);
}
