#pragma once

#include "engine/template.hpp"

class ItemsPoolManager;
class LevelItemsGenerator;

// The pickups, hazards and effects of an ordinary level, the same in every chapter so a player
// learns them once. Letters, bottles, mines and fish ride on kinematic bodies so that their
// triggers meet the static buildings (the lift out of a building) and the cleaner. The effects
// switch themselves off when their animation has played.
struct ItemPrefabSet {
  engine::Template letter;         // tagged "Letter": a world text on a parchment disc, tilted
  engine::Template laudano;        // root + trigger child tagged "Laudano"
  engine::Template ink;            // root + trigger child tagged "InkBottle"; falls once near
  engine::Template mine;           // root + trigger child tagged "Mine"
  engine::Template fish;           // root + trigger child tagged "Fish"; settles on its first contact
  engine::Template pickupLetter;   // sparkle where a letter was taken
  engine::Template pickupItem;     // sparkle or burst of a bottle, mine or fish
  engine::Template mineExplosion;  // the mine's explosion on the player

  static constexpr float pickupLetterLength = 0.6f;
  static constexpr float pickupItemLength = 0.6f;
  static constexpr float mineExplosionLength = 0.8f;
};

// Made once per process: their identities key the pools.
const ItemPrefabSet& ItemPrefabs();

// Points the pool set-up's item and effect settings at these templates (the end wall and the
// player's death template are set elsewhere).
void AssignItemPrefabs(ItemsPoolManager& pools);
// Points the generator's item settings at the same templates.
void AssignItemPrefabs(LevelItemsGenerator& generator);
