#pragma once

#include "engine/audio/audio_source.hpp"
#include "engine/component.hpp"
#include "game/audio/sound.hpp"

// The menu music and the menu button sounds. The first one made survives every scene load;
// copies met in later scenes destroy themselves at once. Its button source also carries short
// sounds that must go on while the next scene loads.
class MenusMusicManager : public engine::Component {
 public:
  static MenusMusicManager* Instance();

  engine::AudioSource* menusMusicAudioSource = nullptr;
  engine::AudioSource* menusButtonsAudioSource = nullptr;
  // Start the menu music on the first frame.
  bool playOnAwake = true;

  void PlayMusic();
  void StopMusic();
  void PauseMusic();
  // Plays only when the saved settings have sound on.
  void PlayButtonSound(const Sound& sound);
  // Plays whatever the settings say; the mixer decides whether it is heard.
  void PlayPersistentSound(const Sound& sound);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayOnButtonSource(const Sound& sound);
  bool duplicate_ = false;
};
