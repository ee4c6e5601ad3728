#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class AudioMixer;
}

// The one way gameplay code plays effects and music in a scene. Keeps two growing pools of
// audio sources on its own object (music and effects), reuses an idle one before making another,
// fades them, and switches the whole mix between the "normal" and "muted" mixer snapshots.
// One per scene; it is not carried across scene loads.
class SoundManager : public engine::Component {
 public:
  // Runs before the other components of its scene, so the scene starts in the saved sound state.
  static constexpr int executionOrder = -100;
  static constexpr float gameplaySoundOnOffTransitionTime = 0.5f;

  static SoundManager* Instance();

  // The mixer the scene was set up with; the code goes through the global one.
  engine::AudioMixer* mainAudioMixer = nullptr;
  std::string normalVolumeSnapshot = "normal";
  std::string mutedVolumeSnapshot = "muted";
  bool isGlobalSoundDisabled = false;
  std::vector<engine::AudioSource*> musicAudioSources;
  std::vector<engine::AudioSource*> fxAudioSources;

  void PlayFxSound(const Sound& sound);
  // One of `sounds`, chosen uniformly; nothing for an empty list.
  void PlayRandomFxSound(std::span<const Sound> sounds);
  // Stops, or fades out, every effect source holding `sound`'s clip.
  void StopFxSound(const Sound& sound);
  // Starts at `timeToStarPlaying` seconds when that lies inside the clip, else at 0.
  void PlayMusic(const Sound& sound, float timeToStarPlaying);
  // The first music source, or null before any music was played.
  engine::AudioSource* GetMusicAudioSource() const;

  void EnableGlobalSound();
  void DisableGlobalSound();
  void StopGameplaySound();
  void PlayGameplaySound();
  void PauseGameplaySound();
  void ResumeGameplaySound();
  void CheckGlobalSound();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayFxOn(engine::AudioSource& source, const Sound& sound);
  void PlayMusicOn(engine::AudioSource& source, const Sound& sound, float timeToStarPlaying);
  engine::AudioSource& AddSource(bool loop);

  // Idle sources made while the scene wakes; a new effect or music source is taken from here
  // first, so that a burst of sounds during play allocates nothing.
  static constexpr int kSpareSources = 8;
  std::vector<engine::AudioSource*> spareSources;
  void PauseAllSources();
  void ResumeAllSources();
  engine::Coroutine FadeInCoroutine(engine::AudioSource* source, Sound sound);
  engine::Coroutine FadeOutCoroutine(engine::AudioSource* source, Sound sound);
};
