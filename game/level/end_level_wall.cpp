/*
 * Ends an ordinary level when the player touches the wall. Start looks up the level's target word;
 * the contact stops level generation, starts the fade, compares the collected word with the target
 * and, after a short wait, ends the level and asks for the score scene. The comparison here
 * decides only the victory sound and the traced result: the score scene is requested either way.
 */
#include "game/level/end_level_wall.hpp"

#include "engine/anim/animator.hpp"
#include "engine/find.hpp"
#include "engine/localization.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/trace.hpp"
#include "game/audio/menus_music_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"

void EndLevelWall::Start() {
  if (engine::Object* fade = engine::Find::ByName("WhiteFadeOut")) whiteFadeOutAnimator = fade->GetComponent<engine::Animator>();
  endLevelDelay = engine::WaitForSeconds(0.25f);
  // The key joins chapter and phrase index: chapter 2 with index 3 reads "Word_2_3".
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    // The same key the word manager reads the level's word from.
    currentLevelWord = engine::Localization::Get("Word_" + std::to_string(stats->CurrentChapter()) + "_" +
                                                 std::to_string(stats->IndexOfCurrentPhrase()));
  }
}

void EndLevelWall::OnTriggerEnter(engine::Collider2D& other) {
  if (!other.GetObject().CompareTag(GameTags::Player)) return;
  // Raised at the contact itself, while EndLevel follows only after the coroutine's 0.25 seconds.
  if (GameManager* game = GameManager::Instance()) game->SetIsLevelGenerationEnded(true);
  // Nothing else may touch the player from now on.
  other.SetEnabled(false);
  StartEndLevelEffects();
  CheckIfPlayerWins();
  StartCoroutine(EndLevelCoroutine());
}

void EndLevelWall::StartEndLevelEffects() {
  if (whiteFadeOutAnimator != nullptr) whiteFadeOutAnimator->SetEnabled(true);
}

void EndLevelWall::CheckIfPlayerWins() {
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  // The strings must be equal in full, so one letter missing counts as incomplete, as does having
  // no stats.
  const bool complete = stats != nullptr && stats->WordPickedUpByPlayer() == currentLevelWord;
  if (engine::Trace::Enabled()) {
    engine::Trace::Event("level_end", {{"x", GetTransform().Position().x}, {"complete", complete}});
  }
  if (complete) {
    if (MenusMusicManager* music = MenusMusicManager::Instance()) music->PlayPersistentSound(victorySound);
  }
}

engine::Coroutine EndLevelWall::EndLevelCoroutine() {
  co_await endLevelDelay;
  if (GameManager* game = GameManager::Instance()) game->EndLevel();
  if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->LoadSceneAfterTime("ScoreLevel", scoreSceneDelay);
}
