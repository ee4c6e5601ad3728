/*
 * Runs an ink bottle that hangs until the player is near, then falls. Update holds its velocity at
 * zero, then starts the fall and sets isVisible, which OnTriggerEnter reads to tell a falling
 * bottle from a hanging one. A burst, the cleaner and the player all deactivate the pooled root
 * and ask for the next item. OnEnable clears the flag, so a reused bottle hangs again.
 */
#include "game/level/ink_settings.hpp"

#include <cmath>

#include "engine/find.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/trace.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/pickup_support.hpp"

void InkSettings::OnEnable() { isVisible = false; }

void InkSettings::Start() {
  myRigidbody = GetComponentInParent<engine::RigidBody2D>();
  ombrelController = engine::Find::ObjectOfType<OmbrelController>();
  // Without a player the bottle never falls; its contacts still work.
  if (ombrelController == nullptr) SetEnabled(false);
}

void InkSettings::Update() {
  if (isVisible || myRigidbody == nullptr || ombrelController == nullptr || parentGO == nullptr) return;
  const float distance =
      std::fabs(ombrelController->GetTransform().Position().x - parentGO->GetTransform().Position().x);
  // The gap is horizontal only: at 3.9 units the bottle falls, at exactly 4 it still hangs. Once
  // it falls, the early return above leaves its velocity alone.
  if (distance < distanceToFall) {
    isVisible = true;
    myRigidbody->SetVelocity({0, -fallingSpeed});
  } else {
    myRigidbody->SetVelocity({0, 0});
  }
}

void InkSettings::OnTriggerEnter(engine::Collider2D& other) {
  const engine::Object& touched = other.GetObject();
  const ItemsPoolManager* pools = ItemsPoolManager::Instance();
  const engine::Template* pickup = pools != nullptr ? pools->pickupItemPrefab : nullptr;

  if (touched.CompareTag(GameTags::Building) || touched.CompareTag(GameTags::RedDead)) {
    if (isVisible) {
      pickup_support::ShowEffect(pickup, GetTransform().Position());
      pickup_support::Deactivate(parentGO);
      pickup_support::SpawnNextItem();
    } else if (parentGO != nullptr) {
      // A bottle touched before its fall is moved up and stays in play, so no next item is
      // requested.
      pickup_support::LiftTo(*parentGO, GetObject(), pickup_support::TopItemSlot());
    }
  }

  if (touched.CompareTag(GameTags::Cleaner)) {
    pickup_support::Deactivate(parentGO);
    pickup_support::SpawnNextItem();
  }

  if (touched.CompareTag(GameTags::Player)) {
    // Read before the player's own reaction to this contact starts the boost.
    const OmbrelController* player = ombrelController;
    if (player == nullptr) player = other.GetComponentInParent<OmbrelController>();
    // A player already boosted gets no sound or effect, yet the bottle is still traced, removed
    // and replaced.
    if (player == nullptr || !player->IsSpeedIncresead()) {
      pickup_support::PlayFx(itemSound);
      pickup_support::ShowEffect(pickup, GetTransform().Position());
    }
    if (engine::Trace::Enabled()) engine::Trace::Event("item_taken", {{"kind", "Ink"}});
    pickup_support::Deactivate(parentGO);
    pickup_support::SpawnNextItem();
  }
}
