/*
 * Gives the object a new random height on contact with anything but the player, keeping its x and
 * setting z to 0.
 */
#include "game/level/fish_positioner.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/random.hpp"
#include "game/core/game_tags.hpp"

void FishPositioner::OnTriggerEnter(engine::Collider2D& other) {
  if (other.GetObject().CompareTag(GameTags::Player)) return;
  const engine::Vec3 at = GetTransform().Position();
  GetTransform().SetPosition({at.x, engine::Random::Range(minHeight, maxHeight), 0});
}
