#pragma once

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

enum class TypeOfSound : int { Music = 0, FXSound = 1 };

// Plays its sound each time its object becomes enabled (pickups back from a pool play again),
// through the scene's sound manager; waits for the manager and for a clip when either is missing.
class SoundPlayer : public engine::Component {
 public:
  TypeOfSound typeOfSound = TypeOfSound::FXSound;
  Sound sound;

  // Hands `sound` to the manager, retrying every 0.25 s while there is no manager or no clip.
  void PlayFxSound(const Sound& sound);
  // For animation events: plays the audio source on this object (not `sound`) unless global
  // sound is off, there is no source, or it is already playing.
  void PlayFxSoundFromAnimator();

  void OnEnable() override;

 private:
  // A retry of the player's own `sound` reads the field again, so a clip set meanwhile is played.
  engine::Coroutine PlayFxCoroutine(float timeToWait, Sound sound, bool ownSound);
};
