// Moving bodies drawn between their last two physics steps: a level's frame and its world draw
// list with the true poses (as before) and with the drawn ones, the drawn poses on their own, and
// how evenly the camera's drawn view moves at 60 and 144 Hz. A warm frame allocates nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawn_poses.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/world_text.hpp"
#include "engine/scene_manager.hpp"

using engine::Object;
using engine::RigidBody2D;
using engine::Vec2;

namespace {

constexpr float kSpeed = 6.5f;

RigidBody2D& Body(Object& o, RigidBody2D::BodyType type, Vec2 velocity) {
  auto& body = o.AddComponent<RigidBody2D>(type);
  body.SetGravityScale(0);
  body.SetFreezeRotation(true);
  body.SetVelocity(velocity);
  return body;
}

// The shape of a level in play: the camera and the figure on bodies moving right, a city of still
// buildings (300 units of them), and pooled items on kinematic bodies bobbing in place.
void BuildMovingLevel() {
  Object& cam = Object::Create("Main Camera");
  cam.SetTag(engine::Camera::kMainTag);
  cam.GetTransform().SetPosition({0, 0, -10});
  cam.AddComponent<engine::Camera>(5.0f);
  Body(cam, RigidBody2D::BodyType::Kinematic, {kSpeed, 0});
  for (int i = 0; i < 200; ++i) {
    Object& b = Object::Create("building");  // 1.5 units apart
    b.GetTransform().SetPosition({static_cast<float>(i) * 1.5f - 20, -3, static_cast<float>(i % 3)});
    b.AddComponent<engine::SpriteRenderer>("building_paris", Vec2{1.4f, 4}, i % 4);
  }
  Object& figure = Object::Create("figure");
  figure.GetTransform().SetPosition({-5, 0, 0});
  figure.AddComponent<engine::CircleCollider2D>(0.4f);
  Body(figure, RigidBody2D::BodyType::Dynamic, {kSpeed, 0});
  for (int i = 0; i < 3; ++i) {
    Object& part = Object::Create("part", &figure.GetTransform());
    part.GetTransform().SetLocalPosition({0, 0.2f * static_cast<float>(i), 0});
    part.AddComponent<engine::SpriteRenderer>("ombrel_fly_0", Vec2{0.8f, 0.8f}, 20 + i);
  }
  for (int i = 0; i < 40; ++i) {
    Object& item = Object::Create("item");
    item.GetTransform().SetPosition({static_cast<float>(i) * 3.0f, 1, 0});
    auto& trigger = item.AddComponent<engine::CircleCollider2D>(0.3f);
    trigger.SetTrigger(true);
    Body(item, RigidBody2D::BodyType::Kinematic, {0, (i % 2 == 0) ? 0.3f : -0.3f});
    item.AddComponent<engine::SpriteRenderer>("item_a", Vec2{0.6f, 0.6f}, 10);
    Object& letter = Object::Create("letter", &item.GetTransform());
    letter.AddComponent<engine::WorldText>("A", 0.5f, 11);
  }
}

// One frame at 60 Hz and its world draw list; arg 1 collects it inside the drawn poses.
void BM_MovingLevelFrameAndDrawList(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine world;
  engine::SceneManager::Register("Bench.DrawnMotion", BuildMovingLevel);
  world.LoadSceneNow("Bench.DrawnMotion");
  world.SetTimeScale(1.3f);
  const bool drawn = state.range(0) != 0;
  std::vector<engine::RenderItem> items;
  auto& render = engine::RenderSystem::Of(world);
  engine::Transform& cam = engine::Camera::Main()->GetTransform();
  engine::Transform& figure = engine::Engine::Current().FindObject("figure")->GetTransform();
  auto frame = [&] {
    // Back to the start of the city now and then, both at once, as a respawn puts them.
    if (cam.Position().x > 200) {
      cam.Translate({-200, 0, 0});
      figure.Translate({-200, 0, 0});
    }
    world.Frame(1.0 / 60);
    if (drawn) {
      const engine::DrawnPoses poses(world);
      render.CollectWorld(items, engine::Camera::Main()->ViewRect());
    } else {
      render.CollectWorld(items, engine::Camera::Main()->ViewRect());
    }
  };
  for (int i = 0; i < 120; ++i) frame();
  const auto before = AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(items.data());
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCount() - before) / static_cast<double>(std::max(frames, 1L));
  state.counters["world_items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_MovingLevelFrameAndDrawList)->Arg(0)->Arg(1)->ArgName("drawn");

// Showing the drawn poses of the level's 42 bodies and putting the true ones back, alone.
void BM_DrawnPosesShowAndRestore(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine world;
  engine::SceneManager::Register("Bench.DrawnMotion", BuildMovingLevel);
  world.LoadSceneNow("Bench.DrawnMotion");
  world.SetTimeScale(1.3f);
  for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);
  const engine::Transform& cam = engine::Camera::Main()->GetTransform();
  for (auto _ : state) {
    const engine::DrawnPoses poses(world);
    benchmark::DoNotOptimize(cam.LocalPosition());
  }
}
BENCHMARK(BM_DrawnPosesShowAndRestore);

// How far the camera's view moves from one frame to the next over 240 frames at `hertz`, in
// pixels of a 1280-wide screen: the spread (largest move less smallest) of the true poses (what
// was drawn before) and of the drawn ones. Timing is beside the point here; the counters are not.
void BM_ViewMoveSpreadPixels(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const double hertz = static_cast<double>(state.range(0));
  double trueSpread = 0;
  double drawnSpread = 0;
  for (auto _ : state) {
    engine::Engine world;
    engine::SceneManager::Register("Bench.DrawnMotion", BuildMovingLevel);
    world.LoadSceneNow("Bench.DrawnMotion");
    world.SetTimeScale(1.3f);
    const engine::Camera& camera = *engine::Camera::Main();
    const float pixelsPerUnit = engine::Camera::kScreenWidth / camera.ViewRect().Size().x;
    std::vector<float> trueX, drawnX;
    for (int i = 0; i < 250; ++i) {
      world.Frame(1.0 / hertz);
      if (i < 10) continue;
      trueX.push_back(camera.GetTransform().Position().x);
      const engine::DrawnPoses poses(world);
      drawnX.push_back(camera.GetTransform().Position().x);
    }
    auto spread = [pixelsPerUnit](const std::vector<float>& x) {
      float lo = 1e9f, hi = -1e9f;
      for (std::size_t i = 1; i < x.size(); ++i) {
        lo = std::min(lo, x[i] - x[i - 1]);
        hi = std::max(hi, x[i] - x[i - 1]);
      }
      return static_cast<double>((hi - lo) * pixelsPerUnit);
    };
    trueSpread = spread(trueX);
    drawnSpread = spread(drawnX);
  }
  state.counters["true_move_spread_px"] = trueSpread;
  state.counters["drawn_move_spread_px"] = drawnSpread;
}
BENCHMARK(BM_ViewMoveSpreadPixels)->Arg(60)->Arg(144)->ArgName("hz")->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
