/*
 * Publishes itself in Awake but leaves the pools to Start, so PoolManager has until then to
 * register. Without one, an error is logged and no pool is made.
 */
#include "game/level/items_pool_manager_for_bosses.hpp"

#include "engine/log.hpp"
#include "game/level/pool_manager.hpp"

ItemsPoolManagerForBosses* ItemsPoolManagerForBosses::Instance() { return instance; }

void ItemsPoolManagerForBosses::Awake() { instance = this; }

void ItemsPoolManagerForBosses::Start() {
  PoolManager* pools = PoolManager::Instance();
  if (pools == nullptr) {
    engine::Log::Error("ItemsPoolManagerForBosses: the scene has no PoolManager");
    return;
  }
  for (const PoolSize& pool : Pools()) pools->CreatePool(pool.prefab, pool.size);
}

std::vector<ItemsPoolManagerForBosses::PoolSize> ItemsPoolManagerForBosses::Pools() const {
  return {{pickupObjectPrefab, 4}, {levelEndWallPrefab, 1}, {deathOmbrelPrefab, 1}, {fishPrefab, 2}};
}

void ItemsPoolManagerForBosses::OnDestroy() {
  // Leaves the pointer alone if another instance has replaced this one.
  if (instance == this) instance = nullptr;
}
