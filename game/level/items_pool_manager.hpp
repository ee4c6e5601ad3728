#pragma once

#include "engine/component.hpp"
#include "engine/template.hpp"

// The pool set-up of an ordinary level: creates the pools of the letters, items, effects, the
// end wall and the player's death as soon as it exists, so the generators find them on their
// first frame. Other components read the effect templates through Instance().
class ItemsPoolManager : public engine::Component {
 public:
  static ItemsPoolManager* Instance();

  const engine::Template* pickupLetterPrefab = nullptr;
  const engine::Template* pickupItemPrefab = nullptr;
  const engine::Template* mineExplosionPrefab = nullptr;
  const engine::Template* levelEndWallPrefab = nullptr;
  const engine::Template* deathOmbrelPrefab = nullptr;
  const engine::Template* letterPrefab = nullptr;
  const engine::Template* laudanoPrebab = nullptr;
  const engine::Template* inkPrefab = nullptr;
  const engine::Template* minePrefab = nullptr;
  const engine::Template* fishPrefab = nullptr;

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline ItemsPoolManager* instance = nullptr;
};
