/*
 * Builds the player's figure and the death object that takes its place, along with the animation
 * controllers they run on. Settings read from the tuning file go into BuildPlayer, which makes the
 * body and its children first and then hands them to OmbrelController. The death template reads
 * the figure's size through the same helper as the player, so both follow one tuned value. Each
 * animation controller is made on first use and shared as const by later builds.
 */
#include "content/prefabs/player_prefabs.hpp"

#include "content/sound/game_sounds.hpp"

#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/object.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/core/ombrel_death.hpp"
#include "game/core/tuning_file.hpp"

namespace {

// The figure's looks: gliding, rising, slowed, the lean of the boost and the glance back at the
// Red Death. The sprite lives on the "Content" child.
std::shared_ptr<const engine::AnimatorController> BodyController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("OmbrelBody");
    c->Bool("Up").Bool("LowSpeed").Trigger("Boost").Trigger("Lookback");
    // "Content" must match the child's name in BuildPlayer: this controller runs on the root, but
    // the sprite whose frames it swaps is on that child.
    c->AddState("Fly", 0.4f, true).Frames({{0, "ombrel_fly_0"}, {0.2f, "ombrel_fly_1"}}, "Content");
    c->AddState("Rise", 0.4f, true).Frames({{0, "ombrel_rise"}}, "Content");
    c->AddState("Slow", 0.4f, true).Frames({{0, "ombrel_slow"}}, "Content");
    c->AddState("Boost", 0.5f).Frames({{0, "ombrel_boost"}}, "Content");
    c->AddState("Lookback", 0.6f).Frames({{0, "ombrel_look_back"}}, "Content");
    // LowSpeed outranks Up. With both set, Fly can only go to Slow and Rise leaves for Slow; once
    // LowSpeed clears, Slow returns to Fly, and from there to Rise if Up still holds.
    c->AddTransition("Fly", "Rise").When("Up", true).When("LowSpeed", false);
    c->AddTransition("Rise", "Fly").When("Up", false);
    c->AddTransition("Fly", "Slow").When("LowSpeed", true);
    c->AddTransition("Rise", "Slow").When("LowSpeed", true);
    c->AddTransition("Slow", "Fly").When("LowSpeed", false);
    c->AddTransition("", "Boost").OnTrigger("Boost");
    c->AddTransition("", "Lookback").OnTrigger("Lookback");
    // Both short looks end in Fly whatever came before them, and the flags then choose again: a
    // player still slowed goes from Boost to Fly to Slow.
    c->AddTransition("Boost", "Fly").AtEnd();
    c->AddTransition("Lookback", "Fly").AtEnd();
    return c;
  }();
  return controller;
}

// The cloak: a slow bob while gliding, a quick flap while being driven up.
std::shared_ptr<const engine::AnimatorController> CloakController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("OmbrelCloak");
    c->Bool("Up");
    c->AddState("Glide", 1.0f, true).Offset({{0, {0, 0}}, {0.5f, {0, -0.04f}}, {1.0f, {0, 0}}});
    c->AddState("Flap", 0.24f, true).Scale({{0, {1, 1}}, {0.12f, {1.04f, 0.9f}}, {0.24f, {1, 1}}});
    c->AddTransition("Glide", "Flap").When("Up", true);
    c->AddTransition("Flap", "Glide").When("Up", false);
    return c;
  }();
  return controller;
}

// With a length of 1.2 the frames change at 0.4 and 0.8 s. The picture stays opaque up to 0.8,
// then fades out by 1.2 while it sinks 0.6 units. A 1.1 figure starts 1.87 across and shrinks to
// about 1.49 in the first 0.15 s.
std::shared_ptr<const engine::AnimatorController> DeathController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("OmbrelDeath");
    const float third = kDeathAnimationLength / 3;
    c->AddState("Death", kDeathAnimationLength)
        .Frames({{0, "ombrel_death_0"}, {third, "ombrel_death_1"}, {2 * third, "ombrel_death_2"}})
        .Offset({{0, {0, 0}}, {kDeathAnimationLength, {0, -0.6f}}})
        // A jolt, then larger than the figure was, so the fall reads at a glance.
        .Scale({{0, {1.7f, 1.7f}}, {0.15f, {1.35f, 1.35f}}, {kDeathAnimationLength, {1.35f, 1.35f}}})
        .Alpha({{0, 1}, {2 * third, 1}, {kDeathAnimationLength, 0}});
    return c;
  }();
  return controller;
}

// An extra picture on the player, built switched off; BuildPlayer passes each one to the
// controller.
engine::Object& Decoration(const char* name, engine::Transform& parent, const char* art, engine::Vec2 at,
                           engine::Vec2 size, int sortingOrder) {
  engine::Object& o = engine::Object::Create(name, &parent);
  o.GetTransform().SetLocalPosition({at.x, at.y, 0});
  o.AddComponent<engine::SpriteRenderer>(art, size, sortingOrder);
  o.SetActive(false);
  return o;
}

}  // namespace

namespace {

// Width and height share one range, 0.4 to 3, and fall back to the PlayerSettings default.
engine::Vec2 FigureSize(const TuningFile& tuning) {
  const engine::Vec2 own = PlayerSettings{}.figureSize;
  const auto size = tuning.Numbers<2>("figureSize", {own.x, own.y}, 0.4f, 3);
  return {size[0], size[1]};
}

}  // namespace

// Only the height of the start is tuned: x stays 0, which the camera's look-ahead counts on. The
// dizzy overlay stays null here, so a caller that has one must set it before BuildPlayer.
PlayerSettings TunedPlayerSettings() {
  const TuningFile tuning = TuningFile::Read("player.json");
  PlayerSettings s;
  s.mass = tuning.Number("mass", s.mass, 0.25f, 10);
  // Up to full gravity; below a tenth the figure hardly falls.
  s.gravityScale = tuning.Number("gravityScale", s.gravityScale, 0.1f, 1);
  // Inside the view (half-height 5.5), clear of the street.
  s.position.y = tuning.Number("startHeight", s.position.y, -3, 4.5f);
  s.figureSize = FigureSize(tuning);
  // The Red Death's reach leaves a player two units ahead untouched only for a body this small.
  s.colliderRadius = tuning.Number("colliderRadius", s.colliderRadius, 0.1f, 0.55f);
  const auto offset = tuning.Numbers<2>("colliderOffset", {s.colliderOffset.x, s.colliderOffset.y}, -0.5f, 0.5f);
  s.colliderOffset = {offset[0], offset[1]};
  return s;
}

engine::Object& BuildPlayer(const PlayerSettings& settings) {
  engine::Object& root = engine::Object::Create("Ombrel");
  root.SetTag(GameTags::Player);
  root.GetTransform().SetPosition(settings.position);

  auto& body = root.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Dynamic);
  body.SetGravityScale(settings.gravityScale);
  body.SetMass(settings.mass);
  body.SetFreezeRotation(true);
  // By default the circle reaches from -0.33 to 0.23 across, well within the frame's 0.55 on
  // either side. Tuning a larger radius or offset eats into that margin.
  root.AddComponent<engine::CircleCollider2D>(settings.colliderRadius).SetOffset(settings.colliderOffset);
  auto& voice = root.AddComponent<engine::AudioSource>();
  voice.SetPlayOnAwake(false);

  engine::Transform& rootTransform = root.GetTransform();
  // Drawing order runs from back to front: glow and smoke at 19, the figure at 20, the dizzy stars
  // at 21.
  engine::Object& glow = Decoration("GreenLaudano", rootTransform, "laudano_glow", {0, 0}, {1.9f, 1.9f}, 19);
  engine::Object& smoke = Decoration("FeatherSmoke", rootTransform, "feather_smoke", {-0.73f, -0.18f}, {0.88f, 0.44f}, 19);
  engine::Object& content = engine::Object::Create("Content", &rootTransform);
  content.AddComponent<engine::SpriteRenderer>("ombrel_fly_0", settings.figureSize, 20);
  // This animator moves and scales the Content child itself, while the one on the root swaps that
  // child's frames. They share one sprite without clashing because neither drives what the other
  // does.
  auto& cloak = content.AddComponent<engine::Animator>(CloakController());
  engine::Object& dizzy = Decoration("DizzyHead", rootTransform, "dizzy_stars", {0, 0.62f}, {0.73f, 0.37f}, 21);

  auto& figure = root.AddComponent<engine::Animator>(BodyController());

  auto& controller = root.AddComponent<OmbrelController>();
  controller.greenLaudano = &glow;
  controller.featherSmoke = &smoke;
  controller.dizzyHead = &dizzy;
  controller.dizzyCanvas = settings.dizzyCanvas;
  controller.ombrelContentAnimator = &cloak;
  controller.ombrelAnimator = &figure;
  controller.deathOmbrelSound = MakeSound("death");
  const Sound rise = MakeSound("rise");
  controller.ombrelUpSound = rise.clip;
  // The extra takes give only their clips; the volume set below comes from "rise" alone.
  for (const char* take : {"rise_2", "rise_3", "rise_4"}) controller.ombrelUpSoundTakes.push_back(MakeSound(take).clip);
  controller.ombrelUpVolume = rise.volume;
  return root;
}

const engine::Template& DeathOmbrelPrefab() {
  static const engine::Template prefab("OmbrelDeath", []() -> engine::Object& {
    engine::Object& root = engine::Object::Create("OmbrelDeath");
    // Switched off before anything is added, so the components join an object that is already
    // inactive.
    root.SetActive(false);
    // The figure's size as the level's player has it, read as the pool fills at the scene's build.
    root.AddComponent<engine::SpriteRenderer>("ombrel_death_0", FigureSize(TuningFile::Read("player.json")), 20);
    root.AddComponent<engine::Animator>(DeathController());
    root.AddComponent<OmbrelDeath>();
    return root;
  });
  return prefab;
}
