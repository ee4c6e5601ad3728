#pragma once

#include "engine/math.hpp"
#include "engine/template.hpp"

class ItemsPoolManagerForBosses;

// The traps of the five bosses and the boss levels' own fish and end object. Every trap's root
// is tagged "BossTrap" (the player dies touching it), rides a kinematic body so its trigger meets
// the cleaner, and carries BossItemSkill, which switches it off there, back to its pool.
struct BossPrefabSet {
  engine::Template orangutanTop;     // a spiked crusher hanging into the top lane
  engine::Template orangutanBottom;  // a spiked pillar standing in the bottom lane
  engine::Template automataTop;      // a cog in the top lane
  engine::Template automataBottom;   // a cog in the bottom lane
  engine::Template puasTop;          // a spike that drifts right slower than the player
  engine::Template puasMiddle;
  engine::Template puasBottom;
  engine::Template mancha;  // a stain of the Bestia
  engine::Template fish;    // the boss level's fish: bobs around height 0, never asks for a next item
  engine::Template endLevel;  // EndLevelBoss on a trigger taller than the view

  // Sizes in world units of the traps' art; their triggers are a little smaller.
  static constexpr engine::Vec2 orangutanTrapSize{1.6f, 4.0f};
  static constexpr engine::Vec2 automataTrapSize{2.4f, 2.4f};
  static constexpr engine::Vec2 puasSize{2.4f, 0.8f};
  static constexpr engine::Vec2 manchaSize{1.5f, 1.5f};
  // Spikes drift right slower than the player flies, so they come at it.
  static constexpr engine::Vec2 puasSpeed{1.5f, 0};
};

// Made once per process: their identities key the pools.
const BossPrefabSet& BossPrefabs();

// Points the boss pool set-up at the pickup effect, the end object, the player's death and the fish.
void AssignBossItemPrefabs(ItemsPoolManagerForBosses& pools);
