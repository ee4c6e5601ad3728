#include "content/prefabs/item_prefabs.hpp"

#include <memory>
#include <string>

#include "content/sound/game_sounds.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/world_text.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/auto_off_item.hpp"
#include "game/level/fish_positioner.hpp"
#include "game/level/fish_settings.hpp"
#include "game/level/ink_settings.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/laudano_settings.hpp"
#include "game/level/letter_settings.hpp"
#include "game/level/level_items_generator.hpp"
#include "game/level/mine_settings.hpp"
#include "game/level/upright_in_world.hpp"

namespace {

// Items draw above the buildings and below the player.
constexpr int kItemOrder = 12;
constexpr int kEffectOrder = 15;

// Pooled roots are built active, so they wake (and make what they need) while the scene starts;
// the pool switches them off at once.
engine::Object& PooledRoot(const char* name) { return engine::Object::Create(name); }

// A kinematic body, so the item's trigger meets static buildings and the cleaner.
void AddKinematicBody(engine::Object& object) {
  auto& body = object.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
  body.SetGravityScale(0);
  body.SetFreezeRotation(true);
}

engine::Object& Sprite(engine::Object& parent, const char* name, const char* art, engine::Vec2 size, int order) {
  engine::Object& o = engine::Object::Create(name, &parent.GetTransform());
  o.AddComponent<engine::SpriteRenderer>(art, size, order);
  return o;
}

// The child that carries an item's trigger and its tag; it rides on the root's body.
engine::Object& TriggerChild(engine::Object& root, const char* tag) {
  engine::Object& trigger = engine::Object::Create("Trigger", &root.GetTransform());
  trigger.SetTag(tag);
  return trigger;
}

// A pooled item's root: its kinematic body carries the art below it.
engine::Object& ItemRoot(const char* name, const char* artName, const char* art, engine::Vec2 size) {
  engine::Object& root = PooledRoot(name);
  AddKinematicBody(root);
  Sprite(root, artName, art, size, kItemOrder);
  return root;
}

// The trigger child of a pick-up that falls back to its pool: `Settings` knows its root and its sound.
template <class Settings, class Collider, class Shape>
Settings& ItemTrigger(engine::Object& root, const char* tag, Shape shape, const char* sound) {
  engine::Object& trigger = TriggerChild(root, tag);
  trigger.AddComponent<Collider>(shape).SetTrigger(true);
  auto& settings = trigger.AddComponent<Settings>();
  settings.parentGO = &root;
  settings.itemSound = MakeSound(sound);
  return settings;
}

// One pass of an effect: it swells and fades over `length` seconds.
std::shared_ptr<const engine::AnimatorController> BurstController(const char* name, float length, float grow) {
  auto c = std::make_shared<engine::AnimatorController>(name);
  c->AddState("Play", length).Scale({{0, {0.6f, 0.6f}}, {length, {grow, grow}}}).Alpha({{0, 1}, {length, 0}});
  return c;
}

std::shared_ptr<const engine::AnimatorController> ExplosionController() {
  const float length = ItemPrefabSet::mineExplosionLength;
  const float third = length / 3;
  auto c = std::make_shared<engine::AnimatorController>("MineExplosion");
  c->AddState("Play", length)
      .Frames({{0, "explosion_0"}, {third, "explosion_1"}, {2 * third, "explosion_2"}})
      .Scale({{0, {0.8f, 0.8f}}, {length, {1.5f, 1.5f}}})
      .Alpha({{0, 1}, {2 * third, 1}, {length, 0}});
  return c;
}

engine::Object& BuildLetter() {
  engine::Object& root = PooledRoot("Letter");
  root.SetTag(GameTags::Letter);
  AddKinematicBody(root);
  auto& trigger = root.AddComponent<engine::CircleCollider2D>(0.38f);
  trigger.SetTrigger(true);
  // Big enough to read on a phone held at arm's length: a disc of about 30 px on a 390-line screen;
  // parchment as drawn, the letter in ink on it.
  Sprite(root, "Disc", "letter_disc", {0.9f, 0.9f}, kItemOrder);
  engine::Object& textObject = engine::Object::Create("Text", &root.GetTransform());
  auto& text = textObject.AddComponent<engine::WorldText>("A", 0.7f, kItemOrder + 1);
  textObject.AddComponent<UprightInWorld>();
  auto& settings = root.AddComponent<LetterSettings>();
  settings.textMesh = &text;
  settings.itemSound = MakeSound("pickup_letter");
  settings.completeSound = MakeSound("word_complete");
  settings.wrongSound = MakeSound("letter_wrong");
  return root;
}

engine::Object& BuildLaudano() {
  engine::Object& root = ItemRoot("LaudanoBottle", "Bottle", "laudano_bottle", {0.5f, 0.8f});
  ItemTrigger<LaudanoSettings, engine::BoxCollider2D>(root, GameTags::Laudano, engine::Vec2{0.5f, 0.8f}, "pickup_laudano");
  return root;
}

engine::Object& BuildInk() {
  // The body sits on the root so the whole bottle falls together and a reused clone starts whole.
  engine::Object& root = ItemRoot("InkBottle", "Bottle", "ink_bottle", {0.64f, 0.7f});
  ItemTrigger<InkSettings, engine::BoxCollider2D>(root, GameTags::InkBottle, engine::Vec2{0.5f, 0.7f}, "pickup_ink");
  return root;
}

engine::Object& BuildMine() {
  engine::Object& root = ItemRoot("Mine", "Body", "mine", {0.9f, 0.9f});
  auto& settings = ItemTrigger<MineSettings, engine::CircleCollider2D>(root, GameTags::Mine, 0.38f, "mine_hum");
  settings.collisionSound = MakeSound("mine_explosion");
  return root;
}

engine::Object& BuildFish() {
  engine::Object& root = PooledRoot("Fish");
  AddKinematicBody(root);
  // On the body's object, so it hears every contact of the trigger below.
  root.AddComponent<FishPositioner>();
  Sprite(root, "Body", "fish", {0.9f, 0.5f}, kItemOrder);
  auto& settings = ItemTrigger<FishSettings, engine::BoxCollider2D>(root, GameTags::Fish, engine::Vec2{0.8f, 0.45f}, "pickup_fish");
  settings.isFishBoss = false;
  return root;
}

engine::Object& BuildEffect(const char* name, const char* art, engine::Vec2 size,
                            std::shared_ptr<const engine::AnimatorController> controller) {
  engine::Object& root = PooledRoot(name);
  root.AddComponent<engine::SpriteRenderer>(art, size, kEffectOrder);
  root.AddComponent<engine::Animator>(std::move(controller));
  root.AddComponent<AutoOffItem>();
  return root;
}

}  // namespace

const ItemPrefabSet& ItemPrefabs() {
  static const ItemPrefabSet set = [] {
    ItemPrefabSet s;
    s.letter = engine::Template("Letter", BuildLetter);
    s.laudano = engine::Template("LaudanoBottle", BuildLaudano);
    s.ink = engine::Template("InkBottle", BuildInk);
    s.mine = engine::Template("Mine", BuildMine);
    s.fish = engine::Template("Fish", BuildFish);
    s.pickupLetter = engine::Template("PickupLetter", [] () -> engine::Object& {
      static const auto controller = BurstController("PickupLetter", ItemPrefabSet::pickupLetterLength, 1.6f);
      return BuildEffect("PickupLetter", "pickup_sparkle", {1.0f, 1.0f}, controller);
    });
    s.pickupItem = engine::Template("PickupItem", [] () -> engine::Object& {
      static const auto controller = BurstController("PickupItem", ItemPrefabSet::pickupItemLength, 1.8f);
      return BuildEffect("PickupItem", "ink_splash", {1.2f, 1.0f}, controller);
    });
    s.mineExplosion = engine::Template("MineExplosion", [] () -> engine::Object& {
      static const auto controller = ExplosionController();
      return BuildEffect("MineExplosion", "explosion_0", {1.6f, 1.6f}, controller);
    });
    return s;
  }();
  return set;
}

void AssignItemPrefabs(ItemsPoolManager& pools) {
  const ItemPrefabSet& set = ItemPrefabs();
  pools.pickupLetterPrefab = &set.pickupLetter;
  pools.pickupItemPrefab = &set.pickupItem;
  pools.mineExplosionPrefab = &set.mineExplosion;
  pools.letterPrefab = &set.letter;
  pools.laudanoPrebab = &set.laudano;
  pools.inkPrefab = &set.ink;
  pools.minePrefab = &set.mine;
  pools.fishPrefab = &set.fish;
}

void AssignItemPrefabs(LevelItemsGenerator& generator) {
  const ItemPrefabSet& set = ItemPrefabs();
  generator.letterPrefab = &set.letter;
  generator.laudanoPrefab = &set.laudano;
  generator.inkPrefab = &set.ink;
  generator.minePrefab = &set.mine;
  generator.fishPrefab = &set.fish;
}
