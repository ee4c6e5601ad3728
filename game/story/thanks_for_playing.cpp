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
constexpr int kFeatherReport = 8;
}

void ThanksForPlaying::Start() {
  MenusMusicManager* music = MenusMusicManager::Instance();
  SoundManager* sound = SoundManager::Instance();
  if (music != nullptr && (sound == nullptr || !sound->isGlobalSoundDisabled)) music->PlayMusic();

  // The last report tells who tore out the pages, so it is announced here, once the story is
  // over, after the Legend. A visit that awards something asks for no rating; a report left
  // unannounced (the screen closed under the Legend's pop-up) comes on the next visit.
  const _PlayerStats& record = PlayerStatsManager::Instance()->playerStats;
  const bool legendWon = record.achievemenents[kLegendAchievement];
  const bool featherUnlocked = record.dupinReports[kFeatherReport];
  if (legendWon && featherUnlocked) {
    if (!rateURL.empty()) StartCoroutine(ShowReviewPromptCoroutine(reviewPromptDelay));
  } else if (AchievementsWinner* winner = AchievementsWinner::Instance()) {
    if (!legendWon) winner->WinAchievement(kLegendAchievement);
    if (!featherUnlocked) winner->dupinWinnerList.push_back(kFeatherReport);
    winner->CheckForWonAchievements();
  }
  // The last chapter is passed whatever chapter the statistics hold.
  if (auto* analytics = engine::Find::ObjectOfType<AnalyticsManager>()) analytics->SendFinalLevelCustomEvent(4);
}

void ThanksForPlaying::ShowReviewPrompt() {
  if (!rateURL.empty()) StartCoroutine(ShowReviewPromptCoroutine(reviewPromptDelay));
}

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
