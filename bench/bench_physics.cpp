// One physics step of a level-sized world (one flying player, 150 buildings, 40 pickups and a
// kinematic cleaner) through the engine, and bare Box2D stepping the same bodies, side by side.
// The engine's step must stay within 1.5 times the bare one; the ratio is printed at the end
// (run with --benchmark_repetitions=10 on a busy machine: the best of each is compared).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/alloc_counter.hpp"
#include "engine/engine.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body_2d.hpp"

namespace {

constexpr int kBuildings = 150;
constexpr int kPickups = 40;
constexpr float kSpacing = 1.6f;
constexpr float kSpeed = 4;
// The player and the cleaner turn round every so many steps, so the run stays inside the level.
constexpr int kTurnSteps = 500;

struct Layout {
  static b2Vec2 Building(int i) { return {static_cast<float>(i) * kSpacing, -3.0f - static_cast<float>(i % 3) * 0.5f}; }
  static b2Vec2 Pickup(int i) { return {2.0f + static_cast<float>(i) * 5.5f, 1.0f + static_cast<float>(i % 4) * 0.8f}; }
  static b2Vec2 BuildingSize() { return {1.2f, 3.0f}; }
  static b2Vec2 PickupSize() { return {0.5f, 0.5f}; }
  static b2Vec2 Player() { return {1, 2}; }
  static b2Vec2 PlayerSize() { return {0.6f, 0.6f}; }
  static b2Vec2 Cleaner() { return {-6, 0}; }
  static b2Vec2 CleanerSize() { return {1, 20}; }
};

// Heard by every pickup and building, as the game's own components would.
class Listener : public engine::Component {
 public:
  int heard = 0;
  void OnTriggerEnter(engine::Collider2D&) override { ++heard; }
  void OnTriggerExit(engine::Collider2D&) override { ++heard; }
};

void Turn(long step, b2Vec2& velocity) {
  if (step % kTurnSteps == 0) velocity = -velocity;
}

void BM_EngineStep(benchmark::State& state) {
  using engine::BoxCollider2D;
  using engine::RigidBody2D;
  using engine::Vec2;
  using engine::Vec3;
  engine::Engine world;
  auto place = [&](const char* name, b2Vec2 p, b2Vec2 size, bool trigger) -> engine::Object& {
    engine::Object& o = world.CreateObject(name);
    o.GetTransform().SetPosition(Vec3(p.x, p.y, 0));
    o.AddComponent<BoxCollider2D>(Vec2{size.x, size.y}).SetTrigger(trigger);
    o.AddComponent<Listener>();
    return o;
  };
  for (int i = 0; i < kBuildings; ++i) place("Building", Layout::Building(i), Layout::BuildingSize(), false);
  for (int i = 0; i < kPickups; ++i) place("Letter", Layout::Pickup(i), Layout::PickupSize(), true);
  engine::Object& player = place("Player", Layout::Player(), Layout::PlayerSize(), false);
  auto& playerBody = player.AddComponent<RigidBody2D>();
  playerBody.SetFreezeRotation(true);
  engine::Object& cleaner = place("Cleaner", Layout::Cleaner(), Layout::CleanerSize(), true);
  auto& cleanerBody = cleaner.AddComponent<RigidBody2D>(RigidBody2D::BodyType::Kinematic);
  auto& physics = world.System<engine::PhysicsWorld>();

  b2Vec2 velocity{kSpeed, 0};
  long step = 0;
  auto oneStep = [&] {
    Turn(++step, velocity);
    // The player's own step: hover, move right at its speed.
    playerBody.AddForce({0, 9.81f * playerBody.Mass()});
    playerBody.SetVelocity({velocity.x, playerBody.Velocity().y});
    cleanerBody.SetVelocity({velocity.x, 0});
    physics.FixedStep(engine::Engine::kFixedStep);
  };
  for (int i = 0; i < 2 * kTurnSteps; ++i) oneStep();  // warm the pools and vectors
  const auto before = AllocationCount();
  long steps = 0;
  for (auto _ : state) {
    oneStep();
    ++steps;
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(AllocationCount() - before) / static_cast<double>(std::max(steps, 1L));
  state.counters["contacts"] = physics.ContactCount();
}

void BM_BareBox2DStep(benchmark::State& state) {
  b2World world({0, -9.81f});
  world.SetAllowSleeping(false);
  auto place = [&](b2BodyType type, b2Vec2 p, b2Vec2 size, bool sensor) {
    b2BodyDef bd;
    bd.type = type;
    bd.position = p;
    bd.fixedRotation = true;
    b2Body* body = world.CreateBody(&bd);
    b2PolygonShape box;
    box.SetAsBox(size.x / 2, size.y / 2);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1;
    fd.isSensor = sensor;
    body->CreateFixture(&fd);
    return body;
  };
  for (int i = 0; i < kBuildings; ++i) place(b2_staticBody, Layout::Building(i), Layout::BuildingSize(), false);
  for (int i = 0; i < kPickups; ++i) place(b2_staticBody, Layout::Pickup(i), Layout::PickupSize(), true);
  b2Body* player = place(b2_dynamicBody, Layout::Player(), Layout::PlayerSize(), false);
  b2Body* cleaner = place(b2_kinematicBody, Layout::Cleaner(), Layout::CleanerSize(), true);

  b2Vec2 velocity{kSpeed, 0};
  long step = 0;
  auto oneStep = [&] {
    Turn(++step, velocity);
    player->ApplyForceToCenter({0, 9.81f * player->GetMass()}, true);
    player->SetLinearVelocity({velocity.x, player->GetLinearVelocity().y});
    cleaner->SetLinearVelocity(velocity);
    world.Step(engine::Engine::kFixedStep, 8, 3);
  };
  for (int i = 0; i < 2 * kTurnSteps; ++i) oneStep();
  for (auto _ : state) oneStep();
}

BENCHMARK(BM_EngineStep);
BENCHMARK(BM_BareBox2DStep);

// Keeps each benchmark's best time per step over the repetitions (the least disturbed by other
// work on the machine) to print the ratio after the usual table. With only the aggregates
// reported (--benchmark_report_aggregates_only) the repetitions' median stands in for the best.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string name = r.run_name.function_name;
      const double t = r.GetAdjustedCPUTime();
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
        auto it = best.find(name);
        if (it == best.end() || t < it->second) best[name] = t;
      } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        median[name] = t;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The best repetition when the repetitions were reported, else their median.
  const double* Time(const std::string& name) const {
    if (auto it = best.find(name); it != best.end()) return &it->second;
    if (auto it = median.find(name); it != median.end()) return &it->second;
    return nullptr;
  }
  std::map<std::string, double> best;
  std::map<std::string, double> median;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double* e = reporter.Time("BM_EngineStep");
  const double* b = reporter.Time("BM_BareBox2DStep");
  if (e != nullptr && b != nullptr && *b > 0) {
    std::printf("engine step %.0f ns / bare Box2D step %.0f ns: %.2fx (target <= 1.5x)\n", *e, *b, *e / *b);
  }
  benchmark::Shutdown();
  return 0;
}
