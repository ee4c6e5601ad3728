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
  pools->CreatePool(pickupObjectPrefab, 4);
  pools->CreatePool(levelEndWallPrefab, 1);
  pools->CreatePool(deathOmbrelPrefab, 1);
  pools->CreatePool(fishPrefab, 2);
}

void ItemsPoolManagerForBosses::OnDestroy() {
  if (instance == this) instance = nullptr;
}
