/*
 * Supplies the template for the wall that ends an ordinary level, one root holding the behaviour,
 * its trigger and its picture.
 */
#include "content/prefabs/end_wall_prefab.hpp"

#include "content/sound/game_sounds.hpp"
#include "engine/object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/end_level_wall.hpp"

namespace {

// Taller than the view, so the player cannot fly past it above or below.
constexpr engine::Vec2 kWallSize{2.0f, 12.0f};
constexpr int kWallOrder = 15;

}  // namespace

const engine::Template& EndLevelWallPrefab() {
  static const engine::Template wall("EndLevelWall", []() -> engine::Object& {
    engine::Object& root = engine::Object::Create("EndLevelWall");
    root.AddComponent<EndLevelWall>().victorySound = MakeSound("victory");
    // Narrower than the 2.0 picture: 0.4 of drawn wall on either side can be entered before
    // contact counts.
    root.AddComponent<engine::BoxCollider2D>(engine::Vec2(1.2f, kWallSize.y)).SetTrigger(true);
    root.AddComponent<engine::SpriteRenderer>("end_wall", kWallSize, kWallOrder);
    return root;
  });
  return wall;
}
