/*
 * Works through a queue of achievement numbers, one pop-up at a time. CheckForWonAchievements
 * records, shows and removes the front number; the close control plays the pop-up out and calls it
 * again, until the queue is empty and CheckForDupin announces the report. Queuing alone shows
 * nothing, so a check must follow it.
 */
#include "game/story/achievements_winner.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/find.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/trace.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/analytics/analytics_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/ui_panels.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/story/dupin_winner.hpp"

namespace {
AchievementsWinner* instance = nullptr;
constexpr int kAchievementCount = 10;
}  // namespace

AchievementsWinner* AchievementsWinner::Instance() { return instance; }

void AchievementsWinner::Awake() {
  instance = this;
  analyticsManager = engine::Find::ObjectOfType<AnalyticsManager>();
  achievementsWon.reserve(kAchievementCount);
  dupinWinnerList.reserve(9);
}

void AchievementsWinner::Start() {
  if (achievementPopOut != nullptr) popOutAnimator = achievementPopOut->GetComponent<engine::Animator>();
}

void AchievementsWinner::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The number is not checked here: one outside the table is dropped when it reaches the front, and
// one queued twice is shown twice.
void AchievementsWinner::WinAchievement(int achievementNumber) { achievementsWon.push_back(achievementNumber); }

void AchievementsWinner::CheckForWonAchievements() {
  // A number outside the table names no achievement; it is dropped rather than shown blank.
  while (!achievementsWon.empty() && (achievementsWon.front() < 0 || achievementsWon.front() >= kAchievementCount)) {
    engine::Log::Warning("No achievement " + std::to_string(achievementsWon.front()));
    achievementsWon.erase(achievementsWon.begin());
  }
  if (achievementsWon.empty()) {
    CheckForDupin();
    return;
  }
  const int n = achievementsWon.front();
  if (achievementWinSound.clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFxSound(achievementWinSound);
  }
  // Saved before the pop-up appears, so the achievement is kept even if the player leaves without
  // closing it.
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    stats->playerStats.achievemenents[static_cast<size_t>(n)] = true;
    stats->SavePlayerData();
  }
  if (achievementPopOut != nullptr) achievementPopOut->SetActive(true);
  if (achievementBackground != nullptr) achievementBackground->SetActive(true);
  ShowOnly(achievementImages, n);
  if (textAchievementTitle != nullptr) {
    textAchievementTitle->SetText(engine::Localization::Get("Title_achievement" + std::to_string(n)));
  }
  if (textAchievementDescription != nullptr) {
    textAchievementDescription->SetText(engine::Localization::Get("Text_achievement" + std::to_string(n)));
  }
  SendAchievementAnalytics(n);
  engine::Log::Info("Achievement won: " + std::to_string(n));
  if (engine::Trace::Enabled()) engine::Trace::Event("achievement", {{"n", n}});
  // Removed before moving on: the next check takes whatever is at the front and would otherwise
  // repeat this achievement.
  achievementsWon.erase(achievementsWon.begin());
  // With a pop-up the chain stops here and CheckFromCloseButton carries it on.
  if (achievementPopOut == nullptr) CheckForWonAchievements();
}

void AchievementsWinner::CheckForDupin() {
  dupinWinner = engine::Find::ObjectOfType<DupinWinner>();
  // Passes on only the front report and leaves it in the list.
  if (dupinWinner != nullptr && !dupinWinnerList.empty()) dupinWinner->WinDupin(dupinWinnerList.front());
}

void AchievementsWinner::CheckFromCloseButton() {
  if (closing_) return;
  closing_ = true;
  const float delay = PlayOut(popOutAnimator);
  // Read at the tap, not when the pop-up is gone: an achievement queued in between does not change
  // which branch runs below.
  const bool more = !achievementsWon.empty();
  Invoke(
      [this, more] {
        closing_ = false;
        // Hidden before the next check, which activates the pop-up again; the other way round, the
        // next achievement would be shown and hidden at once.
        OffPopOut();
        if (more) {
          CheckForWonAchievements();
        } else {
          CheckForDupin();
        }
      },
      delay);
}

void AchievementsWinner::OffPopOut() {
  if (achievementPopOut != nullptr) achievementPopOut->SetActive(false);
  if (achievementBackground != nullptr) achievementBackground->SetActive(false);
}

void AchievementsWinner::SendAchievementAnalytics(int achievementNumber) {
  if (analyticsManager != nullptr) analyticsManager->SendAchievementCustomEvent(achievementNumber);
}
