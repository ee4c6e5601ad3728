#include "game/level/building_settings.hpp"

#include "engine/physics/collider_2d.hpp"
#include "game/core/game_tags.hpp"

void BuildingSettings::OnTriggerEnter(engine::Collider2D& other) {
  if (other.GetObject().CompareTag(GameTags::Cleaner)) GetObject().SetActive(false);
}
