#include "game/level/building_settings.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/transform.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/building_trap_settings.hpp"

void BuildingSettings::OnTriggerEnter(engine::Collider2D& other) {
  if (!other.GetObject().CompareTag(GameTags::Cleaner)) return;
  // A cleaner that reaches the roof's trap and this edge in the same step may tell this building
  // first; its trap would then never hear of the cleaner and come back with the pooled building.
  engine::Transform& self = GetTransform();
  for (int i = self.ChildCount() - 1; i >= 0; --i) {
    if (auto* trap = self.GetChild(i).GetObject().GetComponent<BuildingTrapSettings>()) trap->Retire();
  }
  GetObject().SetActive(false);
}
