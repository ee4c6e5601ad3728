// Placing the level's pieces during play: a pool take, a run of buildings with its traps and
// bubbles, and a letter replaced by the next one. Each must cost little and allocate nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.hpp"
#include "content/prefabs/building_prefabs.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "engine/template.hpp"
#include "game/core/game_manager.hpp"
#include "game/level/level_buildings_generator.hpp"
#include "game/level/pool_manager.hpp"

namespace {

// Five clones, four in play: the take looks for the free one, as letters do all level long.
void BM_PoolTakeWithFourInPlay(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine world;
  engine::SceneManager::Register("Bench.Pool", [] { engine::Object::Create("Pools").AddComponent<PoolManager>(); });
  world.LoadSceneNow("Bench.Pool");
  const engine::Template letter("Letter", []() -> engine::Object& { return engine::Object::Create("Letter"); });
  PoolManager* pools = PoolManager::Instance();
  pools->CreatePool(letter, 5);
  std::vector<engine::Object*> inPlay;
  for (int i = 0; i < 4; ++i) inPlay.push_back(pools->GetObjectFromPool(letter, {float(i), 0, 2}));
  const auto before = AllocationCount();
  long takes = 0;
  float x = 10;
  for (auto _ : state) {
    // The oldest in play leaves, the next one comes.
    inPlay.front()->SetActive(false);
    inPlay.erase(inPlay.begin());
    inPlay.push_back(pools->GetObjectFromPool(letter, {x, 0.65f, 2}));
    x += 6;
    ++takes;
  }
  state.counters["allocs_per_take"] = double(AllocationCount() - before) / double(takes);
}
BENCHMARK(BM_PoolTakeWithFourInPlay);

// Frames of the building row of a chapter with every roof trapped, measured over whole run
// cycles (one run per 2.5 s of game time), cleaner and player left out.
void BM_BuildingRowFrames(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Random::Seed(5);
  engine::Engine world;
  engine::HeadlessBackend backend(world);
  engine::SceneManager::Register("Bench.Row", [] {
    engine::Object::Create("Pools").AddComponent<PoolManager>();
    engine::Object::Create("Game").AddComponent<GameManager>();
    auto& g = engine::Object::Create("Generator").AddComponent<LevelBuildingsGenerator>();
    ConfigureBuildingsGenerator(g, Level::Paris);
    g.lowBuildingsTrapProbability = g.mediumBuildingsTrapProbability = g.highBuildingsTrapProbability = 50;
  });
  world.LoadSceneNow("Bench.Row");
  backend.Step(600);  // past the opening and a few runs: sequences and pools warm
  const auto before = AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    backend.Step(1);
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(AllocationCount() - before) / double(frames);
}
BENCHMARK(BM_BuildingRowFrames)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
