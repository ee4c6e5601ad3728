#include "game/core/pause_manager.hpp"

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/find.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "game/audio/saved_sound_setting.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/scenes/game_scene_manager.hpp"
#include "game/words/phrase_usage.hpp"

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
  ShowSoundState();
  if (engine::Trace::Enabled()) engine::Trace::Event("pause");
  // What the level gave so far is written now: a browser pauses the level when its page is
  // hidden, and a hidden tab may be closed without another frame.
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->SavePlayerData();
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

void PauseManager::LeaveTo(const std::string& scene) {
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->SavePlayerData();
  isPaused = false;
  countdownHiddenByPause = false;
  // The frozen clock must not follow the player: an immediate load sets play speed, and this
  // covers a scene without the scene service too.
  engine::Time::SetTimeScale(GameSceneManager::playTimeScale);
  if (GameSceneManager* scenes = GameSceneManager::Instance()) {
    scenes->LoadSceneWithSound(scene, buttonSound);
  } else {
    engine::SceneManager::LoadScene(scene);
  }
}

void PauseManager::RestartLevel() {
  if (SoundManager* sounds = SoundManager::Instance()) {
    if (engine::AudioSource* music = sounds->GetMusicAudioSource()) engine::Prefs::SetFloat("MusicTime", music->Time());
  }
  if (engine::Trace::Enabled()) engine::Trace::Event("restart");
  LeaveTo(engine::SceneManager::ActiveSceneName());
}

void PauseManager::LoadLevelsMenu() {
  if (engine::Trace::Enabled()) engine::Trace::Event("leave_level");
  // A level left before its end was not won: its phrase may be drawn again, as after a loss.
  if (const PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    FreePhrase(stats->CurrentChapter(), stats->IndexOfCurrentPhrase());
  }
  LeaveTo(levelsMenuScene);
}

bool PauseManager::IsSoundOn() const {
  if (const SoundManager* sounds = SoundManager::Instance()) return !sounds->isGlobalSoundDisabled;
  return ReadSavedSystemSound().value_or(true);
}

void PauseManager::SwitchSound() {
  const bool on = !IsSoundOn();
  SaveSystemSound(on);
  if (SoundManager* sounds = SoundManager::Instance()) {
    if (!on) {
      sounds->DisableGlobalSound();
    } else if (isPaused) {
      // Only the mix opens now: resuming every source here would play on under a frozen game.
      sounds->isGlobalSoundDisabled = false;
      engine::AudioMixer::Global().TransitionTo(sounds->normalVolumeSnapshot, 0);
    } else {
      sounds->EnableGlobalSound();
    }
  }
  ShowSoundState();
}

void PauseManager::ShowSoundState() {
  const bool on = IsSoundOn();
  if (soundOnMark != nullptr) soundOnMark->SetActive(on);
  if (soundOffMark != nullptr) soundOffMark->SetActive(!on);
  if (noSoundDeviceNote != nullptr) noSoundDeviceNote->SetActive(!engine::AudioMixer::Global().DeviceHeard());
}
