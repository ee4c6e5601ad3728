#include "content/prefabs/red_dead_prefab.hpp"

#include <memory>

#include "content/sound/game_sounds.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/tuning_file.hpp"
#include "game/level/red_dead_controller.hpp"

namespace {

constexpr int kFigureOrder = 18;

// The idle look sways; the scream look shudders.
std::shared_ptr<const engine::AnimatorController> IdleController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("RedDeadIdle");
    c->AddState("Sway", 1.6f, true).Offset({{0, {0, 0}}, {0.8f, {0, 0.15f}}, {1.6f, {0, 0}}});
    return c;
  }();
  return controller;
}

std::shared_ptr<const engine::AnimatorController> ScreamController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("RedDeadScream");
    c->AddState("Shudder", 0.2f, true).Scale({{0, {1, 1}}, {0.1f, {1.08f, 1.12f}}, {0.2f, {1, 1}}});
    return c;
  }();
  return controller;
}

}  // namespace

RedDeadController& BuildRedDead(engine::Transform* parent) {
  // content/tuning/red_death.json, read at each build of a level.
  const TuningFile tuning = TuningFile::Read("red_death.json");
  // Narrow enough that a player flying 2 units ahead at normal speed is out of reach.
  const float halfWidth = tuning.Number("triggerHalfWidth", 0.7f, 0.2f, 1.4f);
  // From below the street to above the view, so a slowed player cannot pass over or under it.
  const float height = tuning.Number("triggerHeight", 13, 12, 20);
  const auto figure2 = tuning.Numbers<2>("figureSize", {2.4f, 3.0f}, 0.5f, 6);
  const engine::Vec2 figureSize{figure2[0], figure2[1]};

  engine::Object& root = engine::Object::Create("RedDead", parent);
  root.GetTransform().SetPosition({-20, 1, 0});
  auto& body = root.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
  body.SetGravityScale(0);
  body.SetFreezeRotation(true);

  engine::Object& figure = engine::Object::Create("RedDeadFigure", &root.GetTransform());
  figure.SetTag(GameTags::RedDead);
  figure.AddComponent<engine::BoxCollider2D>(engine::Vec2{2 * halfWidth, height})
      .SetTrigger(true);

  // The deadly reach is drawn as it is: a veil of red mist from the street to the sky, around
  // the figure, so a player sees why there is no slipping past.
  engine::Object& veil = engine::Object::Create("Veil", &figure.GetTransform());
  veil.AddComponent<engine::SpriteRenderer>("red_death_veil", engine::Vec2{2 * halfWidth + 0.3f, height},
                                            kFigureOrder - 1);

  engine::Object& idle = engine::Object::Create("Idle", &figure.GetTransform());
  idle.AddComponent<engine::SpriteRenderer>("red_death_idle", figureSize, kFigureOrder);
  idle.AddComponent<engine::Animator>(IdleController());

  engine::Object& scream = engine::Object::Create("Scream", &figure.GetTransform());
  scream.AddComponent<engine::SpriteRenderer>("red_death_scream", figureSize, kFigureOrder);
  scream.AddComponent<engine::Animator>(ScreamController());
  // The figure and the scream look are left on so they wake with the scene; the controller hides
  // them on its first frame.

  auto& controller = root.AddComponent<RedDeadController>();
  controller.appearsTimeThreshold = tuning.Number("appearsTimeThreshold", controller.appearsTimeThreshold, 0.25f, 10);
  controller.redDead = &figure;
  controller.redDeadIddle = &idle;
  controller.redDeadScream = &scream;
  controller.redDeadFxSound = MakeSound("red_death_presence");
  controller.redDeadAppearSound = MakeSound("red_death_appear");
  controller.screamFxSound1 = MakeSound("red_death_scream1");
  controller.screamFxSound2 = MakeSound("red_death_scream2");
  return controller;
}
