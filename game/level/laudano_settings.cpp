/*
 * Sorts what touches the bottle by tag: a building lifts the bottle's root, while the cleaner and
 * the player both retire it and request the next item. The three checks are separate, not a chain.
 */
#include "game/level/laudano_settings.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/trace.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/pickup_support.hpp"

void LaudanoSettings::OnTriggerEnter(engine::Collider2D& other) {
  const engine::Object& touched = other.GetObject();

  if (touched.CompareTag(GameTags::Building) && parentGO != nullptr) {
    pickup_support::LiftTo(*parentGO, GetObject(), pickup_support::TopItemSlot());
  }

  if (touched.CompareTag(GameTags::Cleaner)) {
    pickup_support::Deactivate(parentGO);
    pickup_support::SpawnNextItem();
  }

  // Read before the player's own reaction to this contact switches laudano on; the level's
  // activity is not asked here.
  if (touched.CompareTag(GameTags::Player)) {
    // While laudano is already active the effect and the sound are skipped, but the bottle is
    // still retired and replaced below.
    if (!pickup_support::IsLaudanoActive()) {
      const ItemsPoolManager* pools = ItemsPoolManager::Instance();
      pickup_support::ShowEffect(pools != nullptr ? pools->pickupItemPrefab : nullptr, GetTransform().Position());
      pickup_support::PlayFx(itemSound);
    }
    if (engine::Trace::Enabled()) engine::Trace::Event("item_taken", {{"kind", "Laudano"}});
    pickup_support::Deactivate(parentGO);
    pickup_support::SpawnNextItem();
  }
}
