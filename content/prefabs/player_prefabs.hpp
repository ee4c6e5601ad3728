#pragma once

#include "engine/math.hpp"
#include "engine/template.hpp"

namespace engine {
class Object;
}
class OmbrelController;

// Where and how the player character is built in a level scene.
struct PlayerSettings {
  // A unit above the middle: a new player has a moment to find the control before the roofs.
  engine::Vec3 position{0, 1, 0};
  // The dizzy overlay on the canvas, shown while gravity is inverted; may be null.
  engine::Object* dizzyCanvas = nullptr;
  // The feel of rising and falling. With the controller's push of 10 and its speed limit of 5,
  // a mass of 2.5 and gravity at 0.4 turn the figure in about half a second each way: slow enough
  // for a person who sees and reacts in a fifth of a second, quick enough to climb a run of tall
  // roofs seen coming. (A mass of 1 under full gravity turned in a tenth of that.)
  float gravityScale = 0.4f;
  float mass = 2.5f;
};

// Builds the player character in the current scene: the "Player"-tagged root with its dynamic
// body, collider, audio source and OmbrelController, the body animator ("Up", "LowSpeed",
// "Boost", "Lookback") and, below it, the cloak's animator ("Up"), the feather smoke, the dizzy
// head and the laudano glow, every reference wired. Returns the root, named "Ombrel".
engine::Object& BuildPlayer(const PlayerSettings& settings = {});

// The death object that replaces the player: a short animation on its own animator, then game
// over. Built inactive, for the pool. Made once per process (its identity keys the pool).
const engine::Template& DeathOmbrelPrefab();

// Seconds the death animation plays before game over.
inline constexpr float kDeathAnimationLength = 1.2f;
