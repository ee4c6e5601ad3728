#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/template.hpp"

// The pool set-up of an ordinary level: creates the pools of the letters, items, effects, the
// end wall and the player's death as soon as it exists, so the generators find them on their
// first frame (those not made already while the scene was built). Other components read the effect templates through Instance().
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

  // The pools it creates, with their sizes, in the order it creates them. A scene built in steps
  // creates them a step each (PoolManager::CreatePool keeps a pool made before), so no single
  // frame of the loading screen makes every clone.
  struct PoolSize {
    const engine::Template* prefab;
    int size;
  };
  std::vector<PoolSize> Pools() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline ItemsPoolManager* instance = nullptr;
};
