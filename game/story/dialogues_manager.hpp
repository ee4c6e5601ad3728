#pragma once

#include <deque>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/component.hpp"

namespace engine {
class Animator;
class AudioSource;
class UiText;
}  // namespace engine

// The dialogue after a boss: five lines spoken by a gramophone, one per tap on the raven, each
// with a voice sound, then the white fade and the story end.
class DialoguesManager : public engine::Component {
 public:
  static constexpr int lastDialogue = 4;

  // Its object has an animator with the bool "TextOut".
  engine::UiText* dialogueText = nullptr;
  // Shown over Ombrel in the first chapter only.
  engine::Object* ombrelExclamation = nullptr;
  engine::Object* speakerStandBy = nullptr;
  engine::Object* speakerTalking = nullptr;
  engine::Object* buttonRaven = nullptr;
  std::vector<engine::AudioClipPtr> gramophoneSounds;

  // Run time.
  int indexOfDialogues = 0;
  engine::Animator* textAnimator = nullptr;
  engine::AudioSource* dialoguesAudioSource = nullptr;
  std::deque<engine::AudioClipPtr> soundsQueue;

  // The raven button.
  void ChangeToNextDialogue();

  void Start() override;

 private:
  engine::Coroutine GramophoneStartTalkingCoroutine(float timeToWait);
  engine::Coroutine ActiveGameObjectCoroutine(engine::Object* target, float seconds);
  // "LevelPassed" with the chapter, when the scene holds the analytics component.
  void SendFinalLevelEvent();
  bool leaving_ = false;
};
