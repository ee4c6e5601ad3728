/*
 * Handles the end of a fish: the cleaner removes it without sound or effect, while the player's
 * touch plays both before it goes. In an ordinary level either end asks for the next item, and a
 * boss fish skips that request.
 */
#include "game/level/fish_settings.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/trace.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/items_pool_manager_for_bosses.hpp"
#include "game/level/pickup_support.hpp"

void FishSettings::OnTriggerEnter(engine::Collider2D& other) {
  const engine::Object& touched = other.GetObject();

  if (touched.CompareTag(GameTags::Cleaner)) {
    pickup_support::Deactivate(parentGO);
    // A fish the player missed must ask too, or the item due after it would not be requested.
    if (!isFishBoss) pickup_support::SpawnNextItem();
  }

  // Taken whether or not the level is running.
  if (touched.CompareTag(GameTags::Player)) {
    pickup_support::PlayFx(itemSound);
    if (isFishBoss) {
      const ItemsPoolManagerForBosses* pools = ItemsPoolManagerForBosses::Instance();
      pickup_support::ShowEffect(pools != nullptr ? pools->pickupObjectPrefab : nullptr, GetTransform().Position());
    } else {
      const ItemsPoolManager* pools = ItemsPoolManager::Instance();
      pickup_support::ShowEffect(pools != nullptr ? pools->pickupItemPrefab : nullptr, GetTransform().Position());
      pickup_support::SpawnNextItem();
    }
    if (engine::Trace::Enabled()) engine::Trace::Event("item_taken", {{"kind", "Fish"}});
    pickup_support::Deactivate(parentGO);
  }
}
