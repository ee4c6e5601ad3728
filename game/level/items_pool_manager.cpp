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
  pools->CreatePool(pickupLetterPrefab, 4);
  pools->CreatePool(pickupItemPrefab, 4);
  pools->CreatePool(mineExplosionPrefab, 1);
  pools->CreatePool(levelEndWallPrefab, 1);
  pools->CreatePool(deathOmbrelPrefab, 1);
  pools->CreatePool(letterPrefab, 5);
  pools->CreatePool(laudanoPrebab, 3);
  pools->CreatePool(inkPrefab, 3);
  pools->CreatePool(minePrefab, 3);
  pools->CreatePool(fishPrefab, 3);
}

void ItemsPoolManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
