// The first activation of a pooled clone, in play: pools clone their templates inactive at scene
// start, and the clones' components wake only when the clone is first taken. A pop-up effect
// much as the level's: an animator with frame, offset and visibility tracks on a child, a
// kinematic body with a trigger, a sprite. Waking one and giving it its first physics step must
// allocate nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "engine/anim/animator.hpp"
#include "engine/coroutine.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/log.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/template.hpp"

namespace {

std::shared_ptr<engine::AnimatorController> PopController() {
  auto c = std::make_shared<engine::AnimatorController>("Pop");
  c->Trigger("Again");
  c->AddState("Pop", 0.4f)
      .Frames({{0.0f, "effect_pickup_sparkle_frame_1"}, {0.2f, "effect_pickup_sparkle_frame_2"}}, "Figure")
      .Offset({{0.0f, {0, 0}}, {0.4f, {0, 0.5f}}}, "Figure")
      .Visibility({{0.0f, true}, {0.35f, false}}, "Figure");
  c->AddState("Hidden", 1.0f).Visibility({{0.0f, false}}, "Figure");
  c->AddTransition("Pop", "Hidden").AtEnd();
  c->AddTransition("Hidden", "Pop").OnTrigger("Again");
  return c;
}

void BM_FirstActivationOfAPooledClone(benchmark::State& state) {
  constexpr int kClones = 32;
  engine::Log::SetEcho(false);
  engine::Engine world;
  engine::SceneManager::Register("Bench.FirstActivation", [] { engine::Object::Create("Stage"); });
  world.LoadSceneNow("Bench.FirstActivation");
  engine::HeadlessBackend backend(world);
  const auto controller = PopController();
  const engine::Template pop("Pop", [&controller]() -> engine::Object& {
    engine::Object& root = engine::Object::Create("Pop");
    root.SetActive(false);
    root.AddComponent<engine::Animator>(controller);
    root.AddComponent<engine::RigidBody2D>(engine::RigidBody2D::BodyType::Kinematic);
    root.AddComponent<engine::BoxCollider2D>(engine::Vec2{0.5f, 0.5f}).SetTrigger(true);
    engine::Object& figure = engine::Object::Create("Figure", &root.GetTransform());
    figure.AddComponent<engine::SpriteRenderer>("effect_pickup", engine::Vec2{1, 1});
    return root;
  });
  // A first pool warms what lives as long as the engine (the physics world, its lists).
  for (int i = 0; i < 4; ++i) pop.Clone(engine::Vec3{float(i), 0, 0}).SetActive(true);
  backend.Step(2);

  unsigned long long allocations = 0;
  long activations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<engine::Object*> pool;
    pool.reserve(kClones);
    for (int i = 0; i < kClones; ++i) pool.push_back(&pop.Clone(engine::Vec3{float(i), 2, 0}));
    const auto before = AllocationCount() + engine::coroutine_pool::HeapBlocks();
    state.ResumeTiming();
    for (engine::Object* clone : pool) clone->SetActive(true);
    backend.Step(2);  // at least one physics step
    state.PauseTiming();
    allocations += AllocationCount() + engine::coroutine_pool::HeapBlocks() - before;
    activations += kClones;
    for (engine::Object* clone : pool) world.DestroyObject(*clone);
    backend.Step(1);
    state.ResumeTiming();
  }
  state.counters["allocs_per_activation"] = static_cast<double>(allocations) / static_cast<double>(std::max(activations, 1L));
}
BENCHMARK(BM_FirstActivationOfAPooledClone)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
