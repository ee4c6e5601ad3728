/*
 * Registers itself as the shared instance, then walks one table of templates and sizes and has
 * PoolManager create a pool for each. PoolManager has to be registered before Awake runs here;
 * otherwise an error is logged and no pool is made.
 */
#include "game/level/items_pool_manager.hpp"

#include "engine/log.hpp"
#include "game/level/pool_manager.hpp"

ItemsPoolManager* ItemsPoolManager::Instance() { return instance; }

void ItemsPoolManager::Awake() {
  instance = this;
  // At creation, not on the first frame: the generators take their first objects on theirs.
  PoolManager* pools = PoolManager::Instance();
  if (pools == nullptr) {
    engine::Log::Error("ItemsPoolManager: the scene has no PoolManager");
    return;
  }
  for (const PoolSize& pool : Pools()) pools->CreatePool(pool.prefab, pool.size);
}

std::vector<ItemsPoolManager::PoolSize> ItemsPoolManager::Pools() const {
  return {{pickupLetterPrefab, 4}, {pickupItemPrefab, 4}, {mineExplosionPrefab, 1}, {levelEndWallPrefab, 1},
          {deathOmbrelPrefab, 1},  {letterPrefab, 5},     {laudanoPrebab, 3},       {inkPrefab, 3},
          {minePrefab, 3},         {fishPrefab, 3}};
}

void ItemsPoolManager::OnDestroy() {
  // Another instance may have registered since; its pointer must survive.
  if (instance == this) instance = nullptr;
}
