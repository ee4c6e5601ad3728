/*
 * Ends a boss level when the player touches this trigger. The contact marks the phrase used,
 * starts the closing animations and sounds, and launches a coroutine that, after a short wait,
 * turns on the white fade, ends the level and asks for the next scene. Start looks up the two
 * animators the later steps use; a missing object or manager only skips its own step.
 */
#include "game/level/end_level_boss.hpp"

#include "engine/anim/animator.hpp"
#include "engine/find.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/trace.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/words/phrase_usage.hpp"

void EndLevelBoss::Start() {
  if (engine::Object* boss = engine::Find::WithTag(GameTags::BossAnimator)) bossAnimator = boss->GetComponent<engine::Animator>();
  if (engine::Object* fade = engine::Find::ByName("WhiteFadeOut")) whiteFadeOutAnimator = fade->GetComponent<engine::Animator>();
  endLevelDelay = engine::WaitForSeconds(0.25f);
}

void EndLevelBoss::OnTriggerEnter(engine::Collider2D& other) {
  if (!other.GetObject().CompareTag(GameTags::Player)) return;
  // With the collider off, the same contact cannot start the ending a second time.
  other.SetEnabled(false);
  // The fight is won: its phrase is used from now on.
  if (const PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    // Marked at the contact and not in the coroutine, so it does not depend on the delayed steps
    // being reached.
    MarkPhraseUsed(stats->CurrentChapter(), stats->IndexOfCurrentPhrase());
  }
  if (engine::Object* wall = engine::Find::ByName("Wall")) wall->SetActive(false);
  StartEndLevelEffects();
  if (engine::Trace::Enabled()) engine::Trace::Event("level_end", {{"x", GetTransform().Position().x}, {"boss", true}});
  StartCoroutine(EndLevelCoroutine());
}

void EndLevelBoss::StartEndLevelEffects() {
  if (bossHeartAnimator != nullptr) bossHeartAnimator->SetTrigger("HeartEnd");
  if (bossAnimator != nullptr) bossAnimator->SetTrigger("EndLevel");
  if (SoundManager* sounds = SoundManager::Instance()) {
    sounds->PauseGameplaySound();
    sounds->PlayFxSound(endLevelWin);
    sounds->PlayFxSound(endLevelDeathSound);
  }
}

engine::Coroutine EndLevelBoss::EndLevelCoroutine() {
  co_await endLevelDelay;
  if (whiteFadeOutAnimator != nullptr) whiteFadeOutAnimator->SetEnabled(true);
  if (engine::Object* buildings = engine::Find::ByName("Buildings")) buildings->SetActive(false);
  if (GameManager* game = GameManager::Instance()) game->EndLevel();
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  // After the last chapter's boss the story closes with its comic.
  const bool lastChapter = stats != nullptr && stats->CurrentChapter() == 4;
  if (GameSceneManager* scenes = GameSceneManager::Instance()) {
    // Without stats lastChapter is false and the dialogues open. The load comes about 2.75 seconds
    // after the touch: 0.25 waited above, then 2.5 here.
    scenes->LoadSceneAfterTime(lastChapter ? "ComicTheEnd" : "Dialogues", nextSceneDelay);
  }
}
