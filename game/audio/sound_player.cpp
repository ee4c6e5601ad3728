/*
 * Passes a sound to the scene's manager as an effect or as music, and tries again through a
 * coroutine until both manager and clip are there.
 */
#include "game/audio/sound_player.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/prefs.hpp"
#include "game/audio/sound_manager.hpp"

void SoundPlayer::OnEnable() { PlayFxSound(sound); }

void SoundPlayer::PlayFxSound(const Sound& toPlay) {
  SoundManager* manager = SoundManager::Instance();
  if (manager == nullptr || !toPlay.clip) {
    // Comparing addresses tells the player's own field from a caller's sound, which must be copied
    // since its reference may not last through the wait.
    StartCoroutine(PlayFxCoroutine(0.25f, toPlay, &toPlay == &sound));
    return;
  }
  if (typeOfSound == TypeOfSound::FXSound) {
    manager->PlayFxSound(toPlay);
  } else {
    manager->PlayMusic(toPlay, engine::Prefs::GetFloat("MusicTime", 0));
  }
}

engine::Coroutine SoundPlayer::PlayFxCoroutine(float timeToWait, Sound toPlay, bool ownSound) {
  co_await engine::WaitForSeconds(timeToWait);
  PlayFxSound(ownSound ? sound : toPlay);
}

void SoundPlayer::PlayFxSoundFromAnimator() {
  auto* source = GetComponent<engine::AudioSource>();
  if (source == nullptr) return;
  if (SoundManager* manager = SoundManager::Instance(); manager != nullptr && manager->isGlobalSoundDisabled) return;
  if (source->IsPlaying()) return;
  source->Play();
}
