#include "game/level/mine_settings.hpp"

#include "engine/physics/collider_2d.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/pickup_support.hpp"

void MineSettings::OnTriggerEnter(engine::Collider2D& other) {
  const engine::Object& touched = other.GetObject();
  const ItemsPoolManager* pools = ItemsPoolManager::Instance();

  if (touched.CompareTag(GameTags::GameplayEffectOn)) pickup_support::PlayFx(itemSound);

  if (touched.CompareTag(GameTags::GameplayEffectOff)) pickup_support::StopFx(itemSound);

  if (touched.CompareTag(GameTags::Building) && parentGO != nullptr) {
    pickup_support::LiftTo(*parentGO, GetObject(), pickup_support::TopItemSlot());
  }

  if (touched.CompareTag(GameTags::RedDead)) {
    pickup_support::ShowEffect(pools != nullptr ? pools->pickupItemPrefab : nullptr, GetTransform().Position());
    // A mine that bursts on screen never reaches the off-screen marker: end its hum here.
    pickup_support::StopFx(itemSound);
    pickup_support::Deactivate(parentGO);
    pickup_support::SpawnNextItem();
  }

  if (touched.CompareTag(GameTags::Cleaner)) {
    pickup_support::Deactivate(parentGO);
    pickup_support::SpawnNextItem();
  }

  // The player dies of this same touch and the level restarts, so no next item is asked for.
  if (pickup_support::IsGameActive() && touched.CompareTag(GameTags::Player)) {
    pickup_support::ShowEffect(pools != nullptr ? pools->mineExplosionPrefab : nullptr, GetTransform().Position());
    pickup_support::StopFx(itemSound);
    pickup_support::PlayFx(collisionSound);
    pickup_support::Deactivate(parentGO);
  }
}
