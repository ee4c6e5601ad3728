/*
 * Builds the objects a boss level pools: the bosses' traps, a fish and the end object. Each trap
 * starts from the same kinematic, tagged root, to which a box or circle helper adds a trigger and
 * a child sprite. The builders are wrapped in named templates inside one set, made on the first
 * request and kept for the rest of the process. The boss pool set-up then receives plain pointers
 * into that set, so its address must not change.
 */
#include "content/prefabs/boss_prefabs.hpp"

#include "content/prefabs/item_prefabs.hpp"
#include "content/prefabs/player_prefabs.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/anim/animator.hpp"
#include "engine/find.hpp"
#include "engine/object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/bosses/puas_annabel.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/boss_item_skill.hpp"
#include "game/level/end_level_boss.hpp"
#include "game/level/fish_settings.hpp"
#include "game/level/item_floating.hpp"
#include "game/level/items_pool_manager_for_bosses.hpp"

using engine::Object;
using engine::Vec2;

namespace {

// Traps draw above the boss and below the player.
constexpr int kTrapOrder = 13;

// A trap root, built active so it wakes while the scene starts; the pool switches it off.
Object& TrapRoot(const char* name) {
  Object& root = Object::Create(name);
  root.SetTag(GameTags::BossTrap);
  auto& body = root.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
  body.SetGravityScale(0);
  body.SetFreezeRotation(true);
  root.AddComponent<BossItemSkill>();
  return root;
}

// The art sits on a child, so turning it leaves the root's trigger as it was: the top pillar
// passes 180 to hang upside down, while its box stays upright.
void TrapArt(Object& root, const char* art, Vec2 size, float rotation = 0) {
  Object& sprite = Object::Create("Art", &root.GetTransform());
  sprite.GetTransform().SetLocalRotation(rotation);
  sprite.AddComponent<engine::SpriteRenderer>(art, size, kTrapOrder);
}

// The trigger goes on the root itself, beside the BossTrap tag and the body, so whatever touches
// it meets the tagged object directly.
Object& BoxTrap(const char* name, const char* art, Vec2 size, Vec2 trigger, float rotation = 0) {
  Object& root = TrapRoot(name);
  root.AddComponent<engine::BoxCollider2D>(trigger).SetTrigger(true);
  TrapArt(root, art, size, rotation);
  return root;
}

Object& CircleTrap(const char* name, const char* art, Vec2 size, float radius) {
  Object& root = TrapRoot(name);
  root.AddComponent<engine::CircleCollider2D>(radius).SetTrigger(true);
  TrapArt(root, art, size);
  return root;
}

// The trigger is cut to 0.9 of the art's width and 0.6 of its height: art of 2.4 by 0.8 gives a
// box of 2.16 by 0.48.
Object& Puas(const char* name) {
  const Vec2 size = BossPrefabSet::puasSize;
  Object& root = BoxTrap(name, "trap_puas", size, {size.x * 0.9f, size.y * 0.6f});
  root.AddComponent<PuasAnnabel>().puasHorizontalSpeed = BossPrefabSet::puasSpeed;
  return root;
}

// The Fish tag and the trigger sit on a child, unlike the traps, so the settings there need
// parentGO to reach the root that carries the body and the floating.
Object& BossFish() {
  Object& root = Object::Create("BossFish");
  auto& body = root.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
  body.SetGravityScale(0);
  body.SetFreezeRotation(true);
  root.AddComponent<ItemFloating>();
  Object& sprite = Object::Create("Body", &root.GetTransform());
  sprite.AddComponent<engine::SpriteRenderer>("fish", Vec2{0.9f, 0.5f}, 12);
  Object& trigger = Object::Create("Trigger", &root.GetTransform());
  trigger.SetTag(GameTags::Fish);
  trigger.AddComponent<engine::BoxCollider2D>(Vec2{0.8f, 0.45f}).SetTrigger(true);
  auto& settings = trigger.AddComponent<FishSettings>();
  settings.parentGO = &root;
  settings.isFishBoss = true;
  settings.itemSound = MakeSound("pickup_fish");
  return root;
}

// The heart is looked up by name in the running scene; in a scene without a BossHeart the animator
// field keeps its default.
Object& BossEndLevel() {
  Object& root = Object::Create("EndLevelBoss");
  auto& end = root.AddComponent<EndLevelBoss>();
  end.endLevelWin = MakeSound("victory");
  end.endLevelDeathSound = MakeSound("boss_roar");
  // The heart is a scene object; the pool clones this while the scene starts, so it is there.
  if (Object* heart = engine::Find::ByName("BossHeart")) end.bossHeartAnimator = heart->GetComponent<engine::Animator>();
  // Taller than the view, so the player cannot fly past it.
  root.AddComponent<engine::BoxCollider2D>(Vec2{1.2f, 12.0f}).SetTrigger(true);
  // Order 15 draws the wall over the traps, which use 13. Its art is 2.0 wide against the
  // trigger's 1.2.
  root.AddComponent<engine::SpriteRenderer>("end_wall", Vec2{2.0f, 12.0f}, 15);
  return root;
}

}  // namespace

const BossPrefabSet& BossPrefabs() {
  static const BossPrefabSet set = [] {
    BossPrefabSet s;
    const Vec2 pillar = BossPrefabSet::orangutanTrapSize;
    // The pillar's drawn body is about two thirds of its frame's width.
    const Vec2 pillarTrigger{pillar.x * 0.65f, pillar.y - 0.2f};
    // The builders capture the sizes by value, because these locals end with the initializer while
    // the templates live on.
    s.orangutanTop = engine::Template("OrangutanTrapTop", [=]() -> Object& {
      return BoxTrap("OrangutanTrapTop", "trap_ground", pillar, pillarTrigger, 180);
    });
    s.orangutanBottom = engine::Template("OrangutanTrapBottom", [=]() -> Object& {
      return BoxTrap("OrangutanTrapBottom", "trap_ground", pillar, pillarTrigger);
    });
    const Vec2 cog = BossPrefabSet::automataTrapSize;
    // The radius is a little under half the art's width: 2.4 * 0.46 gives 1.104 where the drawn
    // cog reaches 1.2, so its rim does not kill.
    s.automataTop = engine::Template("AutomataTrapTop", [=]() -> Object& {
      return CircleTrap("AutomataTrapTop", "trap_gear", cog, cog.x * 0.46f);
    });
    s.automataBottom = engine::Template("AutomataTrapBottom", [=]() -> Object& {
      return CircleTrap("AutomataTrapBottom", "trap_gear", cog, cog.x * 0.46f);
    });
    s.puasTop = engine::Template("PuasTop", [] () -> Object& { return Puas("PuasTop"); });
    s.puasMiddle = engine::Template("PuasMiddle", [] () -> Object& { return Puas("PuasMiddle"); });
    s.puasBottom = engine::Template("PuasBottom", [] () -> Object& { return Puas("PuasBottom"); });
    const Vec2 stain = BossPrefabSet::manchaSize;
    s.mancha = engine::Template("Mancha", [=]() -> Object& {
      return CircleTrap("Mancha", "trap_mancha", stain, stain.x * 0.4f);
    });
    s.fish = engine::Template("BossFish", BossFish);
    s.endLevel = engine::Template("EndLevelBoss", BossEndLevel);
    return s;
  }();
  return set;
}

// Stores addresses inside long-lived sets, not copies, so each call hands over the same boss
// templates.
void AssignBossItemPrefabs(ItemsPoolManagerForBosses& pools) {
  pools.pickupObjectPrefab = &ItemPrefabs().pickupItem;
  pools.levelEndWallPrefab = &BossPrefabs().endLevel;
  pools.deathOmbrelPrefab = &DeathOmbrelPrefab();
  pools.fishPrefab = &BossPrefabs().fish;
}
