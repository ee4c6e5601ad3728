#pragma once

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class Collider2D;
class WorldText;
}  // namespace engine

// The letter pickup (its object is tagged "Letter"). Lifts itself out of a building it was placed
// in, is taken by the player's touch while the level runs, and is retired by the cleaner; every
// removal asks the generator for the next letter.
class LetterSettings : public engine::Component {
 public:
  // The one-character text the generator writes into; must be the first text among the letter's
  // children.
  engine::WorldText* textMesh = nullptr;
  // Played when the player takes a letter the word needs; the last one plays `completeSound`
  // instead (when it has a clip), and a letter the word does not need plays `wrongSound`.
  Sound itemSound;
  Sound completeSound;
  Sound wrongSound;

  void Start() override;
  void OnTriggerEnter(engine::Collider2D& other) override;

 private:
  // A tilt of -10, +10 or 0 degrees, drawn once per letter clone.
  void SetRotation();
};
