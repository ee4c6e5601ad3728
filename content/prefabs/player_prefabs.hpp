#pragma once

#include "engine/math.hpp"
#include "engine/template.hpp"

namespace engine {
class Object;
}
class OmbrelController;

// Where and how the player character is built in a level scene. A level's come from
// content/tuning/player.json (TunedPlayerSettings); these defaults are the built-in feel, kept
// where the file cannot give a value, and what tests and benchmarks build.
struct PlayerSettings {
  // Two units above the middle: a new player has about a second of fall to find the control
  // before the roofs.
  engine::Vec3 position{0, 2, 0};
  // The dizzy overlay on the canvas, shown while gravity is inverted; may be null.
  engine::Object* dizzyCanvas = nullptr;
  // The feel of rising and falling. With the controller's push of 10 and its speed limit of 5,
  // a mass of 2.5 rises at 4 units/s² and gravity at 0.4 pulls at 3.9: from still to full speed
  // either way takes about 1.25 s of game time, about a second of real time at play's time scale of
  // 1.3. Slow enough for a person who sees and reacts in a fifth of a second, quick enough to
  // climb a run of tall roofs seen coming. (A mass of 1 under full gravity turned in 0.4 s.)
  float gravityScale = 0.4f;
  float mass = 2.5f;
  // The figure's frame: about 50 px tall on a 720-line screen. The collider is a circle inside
  // the figure in every one of its looks (it leans back a little from the frame's centre), so
  // nothing seems to touch that did not.
  engine::Vec2 figureSize{1.1f, 1.1f};
  float colliderRadius = 0.28f;
  engine::Vec2 colliderOffset{-0.05f, 0.02f};
};

// The settings of content/tuning/player.json, read now; a value it cannot give is named in the
// log with its range, and the built-in one above is kept.
PlayerSettings TunedPlayerSettings();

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
