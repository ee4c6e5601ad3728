// A frame of each boss level in play, headless, with the autopilot: the script, its traps and the
// fish on top of the stage every level has.
//
// As in the level benchmark, only steady frames are measured (the level active before and after);
// frames in which play ends, and the restarts, are counted apart. One whole fight is played before
// measuring, so what lives as long as the program is warm; each restart then plays from the scene's
// first frame, so the pools' first hand-outs are measured with everything else.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/game_manager.hpp"

namespace {

constexpr int kMaxFramesOfAFight = 4000;

bool InPlay(const engine::Engine& world, const std::string& scene) {
  const GameManager* game = GameManager::Instance();
  return world.ActiveSceneName() == scene && game != nullptr && game->IsGameActive();
}

bool Restart(engine::Engine& world, engine::HeadlessBackend& backend, const std::string& scene) {
  world.LoadSceneNow(scene);
  for (int i = 0; i < kMaxFramesOfAFight && !InPlay(world, scene); ++i) backend.Step(1);
  return InPlay(world, scene);
}

void BM_BossLevelFrame(benchmark::State& state, const std::string& scene) {
  BenchGame game(3);
  engine::Engine& world = game.world;
  engine::HeadlessBackend& backend = game.backend;
  if (!engine::SceneManager::IsRegistered(scene)) {
    state.SkipWithError("no such boss scene");
    return;
  }

  if (!Restart(world, backend, scene)) {
    state.SkipWithError("the fight never became active");
    return;
  }
  for (int i = 0; i < kMaxFramesOfAFight && InPlay(world, scene); ++i) backend.Step(1);

  MeasureSteadyFrames(
      state, backend, [&] { return InPlay(world, scene); }, [&] { return Restart(world, backend, scene); },
      "the fight never became active after a restart");
}

const bool registered = [] {
  for (const char* scene : {"Orangutan", "Automata", "AnnabelLee", "Bestia", "Templario"}) {
    benchmark::RegisterBenchmark((std::string("BM_BossLevelFrame/") + scene).c_str(),
                                 [scene](benchmark::State& state) { BM_BossLevelFrame(state, scene); })
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(3000);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
