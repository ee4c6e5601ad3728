#include "game/core/pause_manager.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/find.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ombrel_controller.hpp"

void PauseManager::Start() {
  auto* ombrel = engine::Find::ObjectOfType<OmbrelController>();
  if (ombrel == nullptr) {
    SetEnabled(false);
    return;
  }
  ombrelAudioSource = ombrel->ombrelAudioSource;
}

void PauseManager::PauseGame() {
  if (ombrelAudioSource != nullptr) ombrelAudioSource->Stop();
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PauseGameplaySound();
  if (countDownText != nullptr) {
    if (countDownText->ActiveSelf()) countdownHiddenByPause = true;
    countDownText->SetActive(false);
  }
  // A second pause must not store the frozen scale, or resuming would leave the game stopped.
  const float current = engine::Time::TimeScale();
  if (current > 0) defaultTimeScale = current;
  engine::Time::SetTimeScale(0);
  isPaused = true;
  if (engine::Trace::Enabled()) engine::Trace::Event("pause");
}

void PauseManager::ResumeGame() {
  GameManager* game = GameManager::Instance();
  const bool active = game != nullptr && game->IsGameActive();
  if (textWordToComplete != nullptr && active) textWordToComplete->SetActive(true);
  // Only a countdown that the pause hid comes back: after the level's end it stays hidden.
  if (countDownText != nullptr && !active && countdownHiddenByPause) countDownText->SetActive(true);
  countdownHiddenByPause = false;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->ResumeGameplaySound();
  engine::Time::SetTimeScale(defaultTimeScale);
  isPaused = false;
  if (engine::Trace::Enabled()) engine::Trace::Event("resume", {{"timeScale", defaultTimeScale}});
}
