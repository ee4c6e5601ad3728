#include "content/prefabs/background_animations.hpp"

#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/auto_off_item.hpp"
#include "game/story/random_animations_manager.hpp"

namespace {

// In front of the sky, behind both skylines.
constexpr int kBackgroundOrder = -95;
constexpr float kDepth = 25;

struct Drift {
  const char* name;
  const char* art;
  engine::Vec2 size;
  engine::Vec2 from;  // on the camera, in world units
  engine::Vec2 by;    // how far it travels over its pass
  float length;       // seconds
  float peakAlpha;
};

constexpr Drift kDrifts[] = {
    {"ShootingStar", "pickup_sparkle", {0.5f, 0.5f}, {-3.0f, 4.2f}, {6.0f, -1.8f}, 1.2f, 0.9f},
    {"DriftingFeather", "feather_smoke", {0.8f, 0.4f}, {5.0f, 3.5f}, {-4.0f, -2.5f}, 3.5f, 0.7f},
    {"FarFlash", "white", {22.0f, 12.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}, 0.5f, 0.12f},
};

std::shared_ptr<const engine::AnimatorController> PassController(const Drift& d) {
  auto c = std::make_shared<engine::AnimatorController>(d.name);
  c->AddState("Pass", d.length)
      .Offset({{0, {0, 0}}, {d.length, d.by}})
      .Alpha({{0, 0}, {d.length * 0.2f, d.peakAlpha}, {d.length * 0.7f, d.peakAlpha}, {d.length, 0}});
  return c;
}

}  // namespace

RandomAnimationsManager& BuildBackgroundAnimations(engine::Transform& camera) {
  engine::Object& holder = engine::Object::Create("BackgroundAnimations", &camera);
  holder.GetTransform().SetLocalPosition({0, 0, kDepth});
  auto& manager = holder.AddComponent<RandomAnimationsManager>();
  for (const Drift& d : kDrifts) {
    engine::Object& item = engine::Object::Create(d.name, &holder.GetTransform());
    item.GetTransform().SetLocalPosition({d.from.x, d.from.y, 0});
    item.AddComponent<engine::SpriteRenderer>(d.art, d.size, kBackgroundOrder);
    item.AddComponent<engine::Animator>(PassController(d));
    item.AddComponent<AutoOffItem>();
    // Left on so it wakes with the scene; the manager hides it on its first frame.
    manager.animationItems.push_back(&item);
  }
  return manager;
}
