// A frame of an active level, headless: physics, every component and the autopilot.
//
// Each iteration is one steady frame of play: a frame that starts and ends with the level active.
// The frame in which play ends (a death, the level's end) and the restart after it are not
// measured; the allocations of those frames are reported apart, so nothing is hidden. Before the
// first measured frame one whole level is played, so that what lives as long as the program
// (coroutine frames, the physics world, sound clips) is warm; each restart then plays from its
// countdown on, so the first activation of every pooled clone is measured.
#include <benchmark/benchmark.h>

#include "bench/bench_support.hpp"
#include "game/core/game_manager.hpp"

namespace {

constexpr const char* kLevel = "LevelParis";
constexpr int kMaxFramesOfALevel = 20000;

bool InPlay(const engine::Engine& world) {
  const GameManager* game = GameManager::Instance();
  return world.ActiveSceneName() == kLevel && game != nullptr && game->IsGameActive();
}

// Loads the level and plays its countdown; false if play never starts.
bool RestartLevel(engine::Engine& world, engine::HeadlessBackend& backend) {
  world.LoadSceneNow(kLevel);
  for (int i = 0; i < kMaxFramesOfALevel && !InPlay(world); ++i) backend.Step(1);
  return InPlay(world);
}

void BM_ActiveLevelFrame(benchmark::State& state) {
  BenchGame game(3);
  engine::Engine& world = game.world;
  engine::HeadlessBackend& backend = game.backend;

  // Warm-up: one whole level, to its end or for as long as a level can last.
  if (!RestartLevel(world, backend)) {
    state.SkipWithError("the level never became active");
    return;
  }
  for (int i = 0; i < kMaxFramesOfALevel && InPlay(world); ++i) backend.Step(1);

  MeasureSteadyFrames(
      state, backend, [&] { return InPlay(world); }, [&] { return RestartLevel(world, backend); },
      "the level never became active after a restart");
}
BENCHMARK(BM_ActiveLevelFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
