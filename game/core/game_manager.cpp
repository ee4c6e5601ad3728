/*
 * Runs one level attempt from the countdown to the reload. Start launches a coroutine that shows
 * the seconds and then raises isGameActive, the flag the player's input, movement and contact
 * handlers test before acting. EndLevel lowers that flag and halts the camera, while GameOver
 * saves, silences and fades, then reloads the active scene through two chained coroutines. Other
 * components reach the live manager through a static pointer set in Awake, which is null while no
 * manager exists.
 */
#include "game/core/game_manager.hpp"

#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/gameplay_music_player.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"

GameManager* GameManager::Instance() { return instance; }

void GameManager::Awake() { instance = this; }

// Clears the pointer only while it still names this object, so a manager that has already taken
// over in Awake is not lost.
void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameManager::Start() {
  gameOverDelay = engine::WaitForSeconds(0.75f);
  if (startCountdownText != nullptr) {
    std::vector<std::string> digits;
    // Builds the strings in the order CountdownCoroutine shows them: 3 gives "3", "2", "1", and
    // zero or less gives an empty list.
    for (int n = startGameCountdown; n > 0; --n) digits.push_back(std::to_string(n));
    startCountdownText->SetTextsAhead(std::move(digits));
  }
  StartCoroutine(CountdownCoroutine(startGameCountdown));
  if (engine::Camera* camera = engine::Camera::Main()) {
    mainCameraRigidbody = camera->GetComponent<engine::RigidBody2D>();
  }
  if (GameplayMusicPlayer* music = GameplayMusicPlayer::Instance()) music->PlayBackgroundMusic();
}

engine::Coroutine GameManager::CountdownCoroutine(int countdownTime) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayFxSound(countdownSound);
  const engine::WaitForSeconds oneSecond(1);
  // A count of 3 shows 3, 2 and 1 for one second each; zero skips the loop and starts play without
  // a wait.
  while (countdownTime > 0) {
    if (startCountdownText != nullptr) startCountdownText->SetText(std::to_string(countdownTime));
    --countdownTime;
    co_await oneSecond;
  }
  SetIsGameActive(true);
  if (engine::Trace::Enabled()) engine::Trace::Event("game_active");
  if (textWordToComplete != nullptr) textWordToComplete->SetActive(true);
  if (startCountdownText != nullptr) startCountdownText->GetObject().SetActive(false);
}

void GameManager::EndLevel() {
  SetIsGameActive(false);
  if (mainCameraRigidbody != nullptr) mainCameraRigidbody->SetVelocity({0, 0});
}

void GameManager::GameOver() {
  SoundManager* sounds = SoundManager::Instance();
  if (sounds != nullptr) {
    // The position is read before StopGameplaySound below, while the music source still holds it.
    if (engine::AudioSource* music = sounds->GetMusicAudioSource()) {
      engine::Prefs::SetFloat("MusicTime", music->Time());
    }
  }
  if (textWordToComplete != nullptr) textWordToComplete->SetActive(false);
  if (sounds != nullptr) sounds->StopGameplaySound();
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->SavePlayerData();
  if (engine::Object* pause = engine::Find::ByName("Pause")) pause->SetActive(false);
  if (engine::Object* fade = engine::Find::ByName("BlackFadeOut")) {
    if (auto* fadeAnimator = fade->GetComponent<engine::Animator>()) fadeAnimator->SetEnabled(true);
  }
  if (engine::Trace::Enabled()) engine::Trace::Event("game_over");
  StartCoroutine(ResetLevelCoroutine());
}

void GameManager::PauseGame() { engine::Time::SetTimeScale(0); }

void GameManager::KeepProgressOnClose() {
  // A live instance means a level is up, so a close from anywhere else returns before any
  // statistics are touched.
  if (instance == nullptr) return;
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->SavePlayerData();
}

engine::Coroutine GameManager::ResetLevelCoroutine() {
  co_await gameOverDelay;
  co_await LoadLevelSceneCoroutine();
}

engine::Coroutine GameManager::LoadLevelSceneCoroutine() {
  const std::shared_ptr<engine::AsyncOperation> load =
      engine::SceneManager::LoadSceneAsync(engine::SceneManager::ActiveSceneName());
  // The new scene replaces this one, and this sequence with it, once the load is done.
  while (load != nullptr && !load->IsDone()) co_await engine::NextFrame();
}
