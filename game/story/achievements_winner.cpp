#include "game/story/achievements_winner.hpp"

#include "engine/find.hpp"
#include "engine/log.hpp"
#include "engine/trace.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/story/dupin_winner.hpp"

namespace {
AchievementsWinner* instance = nullptr;
}

AchievementsWinner* AchievementsWinner::Instance() { return instance; }

void AchievementsWinner::Awake() {
  instance = this;
  achievementsWon.reserve(10);
  dupinWinnerList.reserve(9);
}

void AchievementsWinner::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AchievementsWinner::WinAchievement(int achievementNumber) { achievementsWon.push_back(achievementNumber); }

void AchievementsWinner::CheckForWonAchievements() {
  if (achievementsWon.empty()) {
    CheckForDupin();
    return;
  }
  const int n = achievementsWon.front();
  if (achievementWinSound.clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFxSound(achievementWinSound);
  }
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  if (stats != nullptr && n >= 0 && n < static_cast<int>(stats->playerStats.achievemenents.size())) {
    stats->playerStats.achievemenents[static_cast<size_t>(n)] = true;
    stats->SavePlayerData();
  }
  if (achievementPopOut != nullptr) achievementPopOut->SetActive(true);
  if (achievementBackground != nullptr) achievementBackground->SetActive(true);
  for (size_t i = 0; i < achievementImages.size(); ++i) {
    if (achievementImages[i] != nullptr) achievementImages[i]->SetActive(static_cast<int>(i) == n);
  }
  engine::Log::Info("Achievement won: " + std::to_string(n));
  if (engine::Trace::Enabled()) engine::Trace::Event("achievement", {{"n", n}});
  achievementsWon.erase(achievementsWon.begin());
  // Until the pop-ups can be closed by the player, each one leads straight to the next.
  if (achievementPopOut == nullptr) CheckForWonAchievements();
}

void AchievementsWinner::CheckForDupin() {
  DupinWinner* dupin = engine::Find::ObjectOfType<DupinWinner>();
  if (dupin != nullptr && !dupinWinnerList.empty()) dupin->WinDupin(dupinWinnerList.front());
}

void AchievementsWinner::OffPopOut() {
  if (achievementPopOut != nullptr) achievementPopOut->SetActive(false);
  if (achievementBackground != nullptr) achievementBackground->SetActive(false);
}
