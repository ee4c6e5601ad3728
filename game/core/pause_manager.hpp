#pragma once

#include "engine/component.hpp"

namespace engine {
class AudioSource;
}

// Backs the pause and resume controls of a level: pausing freezes the game (time scale 0),
// silences the gameplay sounds and hides the countdown; resuming brings back the sounds, the time
// scale in force before the pause and the word display or the countdown, whichever belongs on
// screen. A pause leaves IsGameActive as it is.
class PauseManager : public engine::Component {
 public:
  // The time scale restored on resume; each pause stores the one in force.
  float defaultTimeScale = 1.3f;
  // The player character's own source (the rising sound); found on the first frame.
  engine::AudioSource* ombrelAudioSource = nullptr;
  // The word display and the countdown display; either may be unset.
  engine::Object* textWordToComplete = nullptr;
  engine::Object* countDownText = nullptr;

  void PauseGame();
  void ResumeGame();
  bool IsPaused() const { return isPaused; }

  // Without a player character in the scene the component disables itself.
  void Start() override;

 private:
  bool isPaused = false;
  // The countdown comes back only if this pause hid it.
  bool countdownHiddenByPause = false;
};
