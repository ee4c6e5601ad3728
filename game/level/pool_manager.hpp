#pragma once

#include <unordered_map>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/template.hpp"
#include "game/level/ring_queue.hpp"

// Keeps, per template, a fixed ring of clones made while the scene starts and hands them out one
// after another, so nothing is created or destroyed during play. A clone is free while inactive;
// whoever is done with it just deactivates it.
class PoolManager : public engine::Component {
 public:
  // The scene's pool manager: the cached one, or the first one found when the cache is empty or
  // its object is gone. Null when the scene has none.
  static PoolManager* Instance();

  // One ring per template, keyed by the template's identity.
  std::unordered_map<int, RingQueue<engine::Ref<>>> poolDictionary;

  // Creates `poolSize` inactive clones of `prefab` under "PoolItems", unless the template already
  // has a pool (the first size is kept). A null template creates nothing.
  void CreatePool(const engine::Template& prefab, int poolSize);
  void CreatePool(const engine::Template* prefab, int poolSize);

  // The free clone handed out longest ago (or, when all are in use, the one handed out longest
  // ago), activated, at `position` with no rotation. Its parent is left as it is. Null for a
  // template without a pool or with an empty one.
  engine::Object* GetObjectFromPool(const engine::Template& prefab, engine::Vec3 position);
  engine::Object* GetObjectFromPool(const engine::Template* prefab, engine::Vec3 position);

  void Awake() override;
  void OnDestroy() override;

  static constexpr const char* holderName = "PoolItems";

 private:
  static inline engine::Ref<PoolManager> poolManagerInstance;
};
