#include "game/story/thanks_for_playing.hpp"

#include "engine/find.hpp"
#include "engine/localization.hpp"
#include "engine/platform.hpp"
#include "engine/ui/rate_prompt.hpp"
#include "game/analytics/analytics_manager.hpp"
#include "game/audio/menus_music_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/story/achievements_winner.hpp"

namespace {
constexpr int kLegendAchievement = 9;
}

void ThanksForPlaying::Start() {
  MenusMusicManager* music = MenusMusicManager::Instance();
  SoundManager* sound = SoundManager::Instance();
  if (music != nullptr && (sound == nullptr || !sound->isGlobalSoundDisabled)) music->PlayMusic();

  if (PlayerStatsManager::Instance()->playerStats.achievemenents[kLegendAchievement]) {
    StartCoroutine(ShowReviewPromptCoroutine(reviewPromptDelay));
  } else if (AchievementsWinner* winner = AchievementsWinner::Instance()) {
    winner->WinAchievement(kLegendAchievement);
    winner->CheckForWonAchievements();
  }
  // The last chapter is passed whatever chapter the statistics hold.
  if (auto* analytics = engine::Find::ObjectOfType<AnalyticsManager>()) analytics->SendFinalLevelCustomEvent(4);
}

void ThanksForPlaying::ShowReviewPrompt() { StartCoroutine(ShowReviewPromptCoroutine(reviewPromptDelay)); }

engine::Coroutine ThanksForPlaying::ShowReviewPromptCoroutine(float timeToWait) {
  co_await engine::WaitForSeconds(timeToWait);
  const std::string url = rateURL;
  engine::RatePrompt::Show(engine::Localization::Get("Rate_game"), engine::Localization::Get("Rate_moment"),
                           {engine::Localization::Get("Rate"), [url] { engine::Platform::OpenURL(url); }},
                           {engine::Localization::Get("Rate_later"), {}});
}

void ThanksForPlaying::LoadMainMenu() {
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneWithSound("MainMenu", buttonSound);
}
