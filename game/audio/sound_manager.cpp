/*
 * Plays effects and music by taking the first source in the matching pool that is not playing,
 * setting its loop and clip, and starting it at once or through a fade coroutine. When all are
 * busy, AddSource supplies another and the pool keeps it. Awake must run before other components
 * ask for the instance; Start then applies the saved setting. With global sound off, new effects
 * are not started, while music runs on and relies on the muted snapshot.
 */
#include "game/audio/sound_manager.hpp"

#include <algorithm>

#include "engine/audio/audio_mixer.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "game/audio/saved_sound_setting.hpp"

namespace {
SoundManager* instance = nullptr;
}

SoundManager* SoundManager::Instance() { return instance; }

void SoundManager::Awake() {
  instance = this;
  if (mainAudioMixer == nullptr) mainAudioMixer = &engine::AudioMixer::Global();
  musicAudioSources.reserve(4);
  fxAudioSources.reserve(16);
  spareSources.reserve(kSpareSources);
  for (int i = 0; i < kSpareSources; ++i) {
    auto& source = GetObject().AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    spareSources.push_back(&source);
  }
}

// CheckGlobalSound can set the flag but never clears it, so a manager set up with sound off stays
// off whatever the settings say.
void SoundManager::Start() {
  CheckGlobalSound();
  if (isGlobalSoundDisabled) {
    DisableGlobalSound();
  } else {
    EnableGlobalSound();
  }
}

void SoundManager::OnDestroy() {
  // Another manager may have put itself here in its own Awake; the test keeps this one from
  // clearing that pointer.
  if (instance == this) instance = nullptr;
}

// The caller must put the result into one of the two pools, since the pause, resume and stop
// methods reach sources only through them.
engine::AudioSource& SoundManager::AddSource(bool loop) {
  engine::AudioSource* spare = nullptr;
  if (!spareSources.empty()) {
    spare = spareSources.back();
    spareSources.pop_back();
  }
  auto& source = spare != nullptr ? *spare : GetObject().AddComponent<engine::AudioSource>();
  source.SetPlayOnAwake(false);
  source.SetLoop(loop);
  return source;
}

void SoundManager::PlayFxSound(const Sound& sound) {
  for (engine::AudioSource* source : fxAudioSources) {
    if (!source->IsPlaying()) {
      PlayFxOn(*source, sound);
      return;
    }
  }
  engine::AudioSource& source = AddSource(sound.loop);
  fxAudioSources.push_back(&source);
  PlayFxOn(source, sound);
}

void SoundManager::PlayFxOn(engine::AudioSource& source, const Sound& sound) {
  source.SetLoop(sound.loop);
  source.SetClip(sound.clip);
  // The clip and loop are set but nothing starts, so the source still counts as idle and the next
  // effect can take it.
  if (isGlobalSoundDisabled) {
    source.SetVolume(0);
    return;
  }
  if (sound.fadeIn > 0) {
    StartCoroutine(FadeInCoroutine(&source, sound));
  } else {
    source.SetVolume(sound.volume);
    source.Play();
  }
}

void SoundManager::PlayRandomFxSound(std::span<const Sound> sounds) {
  if (sounds.empty()) return;
  // The whole-number Range leaves out its upper end: three sounds give index 0, 1 or 2.
  const int index = engine::Random::Range(0, static_cast<int>(sounds.size()));
  PlayFxSound(sounds[static_cast<std::size_t>(index)]);
}

void SoundManager::StopFxSound(const Sound& sound) {
  for (engine::AudioSource* source : fxAudioSources) {
    // Sources are matched by clip alone, so two sounds sharing a clip stop together, and a sound
    // without a clip stops nothing.
    if (!source->Clip() || source->Clip() != sound.clip) continue;
    if (sound.fadeOut > 0) {
      StartCoroutine(FadeOutCoroutine(source, sound));
    } else {
      source->SetVolume(0);
      source->Stop();
      // Dropping the clip also ends a fade-in still running on this source, because its loop goes
      // on only while there is a clip.
      source->SetClip(nullptr);
    }
  }
}

void SoundManager::PlayMusic(const Sound& sound, float timeToStarPlaying) {
  for (engine::AudioSource* source : musicAudioSources) {
    if (!source->IsPlaying()) {
      PlayMusicOn(*source, sound, timeToStarPlaying);
      return;
    }
  }
  engine::AudioSource& source = AddSource(true);
  musicAudioSources.push_back(&source);
  PlayMusicOn(source, sound, timeToStarPlaying);
}

void SoundManager::PlayMusicOn(engine::AudioSource& source, const Sound& sound, float timeToStarPlaying) {
  source.SetLoop(sound.loop);
  source.SetClip(sound.clip);
  if (sound.clip) {
    // A negative position would be refused by the source; it starts at 0 like one past the end.
    const bool inside = timeToStarPlaying >= 0 && timeToStarPlaying < sound.clip->Length();
    // For a 60 s clip, 59 is used as given, while 60 and -1 both start at 0.
    source.SetTime(inside ? timeToStarPlaying : 0.0f);
  }
  // Music starts even with sound off: the muted snapshot keeps it silent.
  if (sound.fadeIn > 0) {
    StartCoroutine(FadeInCoroutine(&source, sound));
  } else {
    source.SetVolume(sound.volume);
    source.Play();
  }
}

engine::AudioSource* SoundManager::GetMusicAudioSource() const {
  return musicAudioSources.empty() ? nullptr : musicAudioSources.front();
}

void SoundManager::PauseAllSources() {
  for (engine::AudioSource* source : musicAudioSources) source->Pause();
  for (engine::AudioSource* source : fxAudioSources) source->Pause();
}

void SoundManager::ResumeAllSources() {
  for (engine::AudioSource* source : musicAudioSources) source->Play();
  for (engine::AudioSource* source : fxAudioSources) source->Play();
}

void SoundManager::EnableGlobalSound() {
  isGlobalSoundDisabled = false;
  engine::AudioMixer::Global().TransitionTo(normalVolumeSnapshot, 0);
  ResumeAllSources();
}

void SoundManager::DisableGlobalSound() {
  isGlobalSoundDisabled = true;
  engine::AudioMixer::Global().TransitionTo(mutedVolumeSnapshot, 0);
  PauseAllSources();
}

// Only the mix fades. The sources keep running and isGlobalSoundDisabled is untouched, so effects
// asked for meanwhile still start, into the muted mix.
void SoundManager::StopGameplaySound() {
  engine::AudioMixer::Global().TransitionTo(mutedVolumeSnapshot, gameplaySoundOnOffTransitionTime);
}

void SoundManager::PlayGameplaySound() {
  engine::AudioMixer::Global().TransitionTo(normalVolumeSnapshot, gameplaySoundOnOffTransitionTime);
  ResumeAllSources();
}

void SoundManager::PauseGameplaySound() { PauseAllSources(); }

void SoundManager::ResumeGameplaySound() {
  // Only what the pause held goes on. A one-shot that had ended still holds its clip; playing it
  // again from its start would sound every effect heard so far in the level at once.
  for (engine::AudioSource* source : musicAudioSources) {
    if (source->IsPaused()) source->Play();
  }
  for (engine::AudioSource* source : fxAudioSources) {
    if (source->IsPaused()) source->Play();
  }
}

void SoundManager::CheckGlobalSound() {
  const std::optional<bool> systemSound = ReadSavedSystemSound();
  if (systemSound.has_value() && !*systemSound) isGlobalSoundDisabled = true;
}

// The sound is taken by value because the coroutine can outlive the caller's reference. The copy
// still shares isFadingIn with the original, which is how a fade-out given another copy ends this
// loop.
engine::Coroutine SoundManager::FadeInCoroutine(engine::AudioSource* source, Sound sound) {
  source->SetVolume(0);
  source->Play();
  sound.isFadingIn = true;
  // Sources cannot go above 1, so a larger target would never be reached.
  const float target = std::min(sound.volume, 1.0f);
  while (source->Volume() < target && source->Clip() && sound.isFadingIn) {
    // The volume rises by 0.5 / fadeIn each second: with fadeIn 1 and a target of 0.8 the loop
    // runs for about 1.6 s.
    source->SetVolume(source->Volume() + 0.5f * engine::Time::DeltaTime() / sound.fadeIn);
    co_await engine::NextFrame();
  }
}

// The volume falls by startVolume / fadeOut each second down to 0.1 and is then cut to 0. From
// volume 1 with fadeOut 2 that takes about 1.8 s; a source already at 0.1 or less stops without
// fading.
engine::Coroutine SoundManager::FadeOutCoroutine(engine::AudioSource* source, Sound sound) {
  sound.isFadingIn = false;
  // A sound whose own volume is 0 would never get below 0.1 from a louder source.
  const float startVolume = sound.volume > 0 ? sound.volume : source->Volume();
  while (true) {
    if (source->Volume() > 0.1f) {
      source->SetVolume(source->Volume() - startVolume * engine::Time::DeltaTime() / sound.fadeOut);
      co_await engine::NextFrame();
    } else {
      source->SetVolume(0);
      source->Stop();
      source->SetClip(nullptr);
      co_return;
    }
  }
}
