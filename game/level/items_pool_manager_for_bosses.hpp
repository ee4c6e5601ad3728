#pragma once

#include "engine/component.hpp"
#include "engine/template.hpp"

// The pool set-up of a boss level: registers at creation, creates its pools on its first frame.
class ItemsPoolManagerForBosses : public engine::Component {
 public:
  static ItemsPoolManagerForBosses* Instance();

  const engine::Template* pickupObjectPrefab = nullptr;
  const engine::Template* levelEndWallPrefab = nullptr;
  const engine::Template* deathOmbrelPrefab = nullptr;
  const engine::Template* fishPrefab = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline ItemsPoolManagerForBosses* instance = nullptr;
};
