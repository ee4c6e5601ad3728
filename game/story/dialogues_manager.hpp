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

// The dialogue after a boss: five lines spoken by a gramophone, one per tap on the raven (or a
// click or tap anywhere, Space or Enter), each with a voice sound, then the white fade and the
// story end.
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
  // How long the scene waits for the first line (Ombrel starts at the voice a second before it,
  // in the first chapter).
  float firstLineSeconds = 4;

  // Run time.
  int indexOfDialogues = 0;
  engine::Animator* textAnimator = nullptr;
  engine::AudioSource* dialoguesAudioSource = nullptr;
  std::deque<engine::AudioClipPtr> soundsQueue;

  // The raven button.
  void ChangeToNextDialogue();
  // A click or tap anywhere on the screen, Space or Enter: moves on from the line shown; while
  // the next line is on its way (for a moment after each move), it does nothing, so a double
  // tap cannot skip a line unread.
  void Advance();
  bool LineShown() const { return lineShown_; }

  void Start() override;

 private:
  engine::Coroutine GramophoneStartTalkingCoroutine(float timeToWait);
  engine::Coroutine ActiveGameObjectCoroutine(engine::Object* target, float seconds);
  // "LevelPassed" with the chapter, when the scene holds the analytics component.
  void SendFinalLevelEvent();
  bool leaving_ = false;
  bool lineShown_ = false;
};
