#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/template.hpp"

// The pool set-up of a boss level: registers at creation, creates its pools on its first frame
// (those not made already while the scene was built).
class ItemsPoolManagerForBosses : public engine::Component {
 public:
  static ItemsPoolManagerForBosses* Instance();

  const engine::Template* pickupObjectPrefab = nullptr;
  const engine::Template* levelEndWallPrefab = nullptr;
  const engine::Template* deathOmbrelPrefab = nullptr;
  const engine::Template* fishPrefab = nullptr;

  // The pools it creates, with their sizes, in the order it creates them (a scene built in
  // steps creates them a step each; see ItemsPoolManager::Pools).
  struct PoolSize {
    const engine::Template* prefab;
    int size;
  };
  std::vector<PoolSize> Pools() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline ItemsPoolManagerForBosses* instance = nullptr;
};
