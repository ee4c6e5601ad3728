#pragma once

#include <string>

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class AudioSource;
}

// Backs the pause and resume controls of a level: pausing freezes the game (time scale 0),
// silences the gameplay sounds and hides the countdown; resuming brings back the sounds, the time
// scale in force before the pause and the word display or the countdown, whichever belongs on
// screen. A pause leaves IsGameActive as it is. From the pause panel the player can also start
// the level again, go back to the chapter's levels, or switch the game's sound.
class PauseManager : public engine::Component {
 public:
  // The time scale restored on resume; each pause stores the one in force.
  float defaultTimeScale = 1.3f;
  // The player character's own source (the rising sound); found on the first frame.
  engine::AudioSource* ombrelAudioSource = nullptr;
  // The word display and the countdown display; either may be unset.
  engine::Object* textWordToComplete = nullptr;
  engine::Object* countDownText = nullptr;
  // The sound switch's two looks, the one matching the sound shown; either may be unset.
  engine::Object* soundOnMark = nullptr;
  engine::Object* soundOffMark = nullptr;
  // Shown while no sound device plays the game (none was found, or it went away); the switch
  // goes on showing and changing the saved choice. May be unset.
  engine::Object* noSoundDeviceNote = nullptr;
  // The panel's controls' sound.
  Sound buttonSound;
  // Where the levels control leads.
  std::string levelsMenuScene = "LevelsMenu";

  void PauseGame();
  void ResumeGame();
  bool IsPaused() const { return isPaused; }
  // The same level again from its countdown; the music goes on from where it stands, as after
  // a crash.
  void RestartLevel();
  // Back to the levels menu of the chapter. The level was not won, so its phrase is free again.
  void LoadLevelsMenu();
  // Turns the game's sound off or on and saves the choice, as the options screen does. While
  // paused the gameplay sounds stay paused; they come back with the resume.
  void SwitchSound();
  bool IsSoundOn() const;

  // Without a player character in the scene the component disables itself.
  void Start() override;

 private:
  // Both ways out: the statistics are saved and the next scene starts at play speed, unpaused.
  void LeaveTo(const std::string& scene);
  void ShowSoundState();

  bool isPaused = false;
  // The countdown comes back only if this pause hid it.
  bool countdownHiddenByPause = false;
};
