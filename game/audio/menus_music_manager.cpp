/*
 * Keeps one menu music player alive across scenes and plays button sounds through a second audio
 * source. Awake settles which object survives, and Start then reads the saved sound setting to
 * decide between muting and playing.
 */
#include "game/audio/menus_music_manager.hpp"

#include "engine/find.hpp"
#include "game/audio/saved_sound_setting.hpp"
#include "game/audio/sound_manager.hpp"

namespace {
MenusMusicManager* instance = nullptr;
}

MenusMusicManager* MenusMusicManager::Instance() { return instance; }

void MenusMusicManager::Awake() {
  // The search counts this object too, so more than one means another manager already exists.
  if (engine::Find::ObjectsOfType<MenusMusicManager>().size() > 1) {
    // Start checks this flag, so a duplicate neither mutes the sound nor starts music.
    duplicate_ = true;
    engine::Object::Destroy(GetObject());
    return;
  }
  if (instance == nullptr) {
    instance = this;
    GetObject().MarkPersistent();
  }
}

void MenusMusicManager::Start() {
  if (duplicate_) return;
  // A missing or unreadable settings file counts as sound on.
  const std::optional<bool> systemSound = ReadSavedSystemSound();
  if (systemSound.has_value() && !*systemSound) {
    if (SoundManager* manager = SoundManager::Instance()) manager->DisableGlobalSound();
  } else if (playOnAwake) {
    PlayMusic();
  }
}

void MenusMusicManager::OnDestroy() {
  // A duplicate never became the instance, so its destruction leaves the surviving one registered.
  if (instance == this) instance = nullptr;
}

void MenusMusicManager::PlayMusic() {
  // Music already playing is left alone, so repeated calls do not restart it.
  if (menusMusicAudioSource != nullptr && !menusMusicAudioSource->IsPlaying()) menusMusicAudioSource->Play();
}

void MenusMusicManager::StopMusic() {
  if (menusMusicAudioSource != nullptr && menusMusicAudioSource->IsPlaying()) menusMusicAudioSource->Stop();
}

void MenusMusicManager::PauseMusic() {
  if (menusMusicAudioSource != nullptr && menusMusicAudioSource->IsPlaying()) menusMusicAudioSource->Pause();
}

void MenusMusicManager::PlayButtonSound(const Sound& sound) {
  const std::optional<bool> systemSound = ReadSavedSystemSound();
  if (systemSound.has_value() && !*systemSound) return;
  PlayOnButtonSource(sound);
}

// Skips the saved setting that PlayButtonSound obeys.
void MenusMusicManager::PlayPersistentSound(const Sound& sound) { PlayOnButtonSource(sound); }

void MenusMusicManager::PlayOnButtonSource(const Sound& sound) {
  engine::AudioSource* source = menusButtonsAudioSource;
  if (source == nullptr) return;
  // All button sounds share this source, so a new one cuts off the last.
  if (source->IsPlaying()) source->Stop();
  source->SetVolume(sound.volume);
  source->SetClip(sound.clip);
  source->Play();
}
