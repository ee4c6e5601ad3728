#include "game/level/building_trap_settings.hpp"

#include "engine/physics/collider_2d.hpp"
#include "game/core/game_tags.hpp"

void BuildingTrapSettings::OnTriggerEnter(engine::Collider2D& other) {
  if (other.GetObject().CompareTag(GameTags::Cleaner)) Retire();
}

void BuildingTrapSettings::Retire() {
  if (parentGO == nullptr) return;
  // Off the building first: the building goes back to its pool and will stand elsewhere.
  parentGO->GetTransform().SetParent(nullptr, true);
  parentGO->SetActive(false);
}
