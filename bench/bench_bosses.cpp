// A frame of each boss level in play, headless, with the autopilot: the script, its traps and the
// fish on top of the stage every level has.
//
// As in the level benchmark, only steady frames are measured (the level active before and after);
// frames in which play ends, and the restarts, are counted apart. One whole fight is played before
// measuring, so what lives as long as the program is warm; each restart then plays from the scene's
// first frame, so the pools' first hand-outs are measured with everything else.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_support.hpp"
#include "engine/coroutine.hpp"
#include "engine/scene_manager.hpp"
#include "game/core/game_manager.hpp"

namespace {

constexpr int kMaxFramesOfAFight = 4000;

unsigned long long HeapAllocations() {
  return AllocationCount() + static_cast<unsigned long long>(engine::coroutine_pool::HeapBlocks());
}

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

  unsigned long long measured = 0;
  unsigned long long framesAllocating = 0;
  unsigned long long maxInAFrame = 0;
  unsigned long long endAllocations = 0;
  long frames = 0;
  long ends = 0;
  for (auto _ : state) {
    for (;;) {
      while (!InPlay(world, scene)) {
        ++ends;
        if (!Restart(world, backend, scene)) {
          state.SkipWithError("the fight never became active after a restart");
          return;
        }
      }
      const auto before = HeapAllocations();
      const auto start = std::chrono::steady_clock::now();
      backend.Step(1);
      const auto stop = std::chrono::steady_clock::now();
      const auto allocations = HeapAllocations() - before;
      if (!InPlay(world, scene)) {
        endAllocations += allocations;
        continue;
      }
      ++frames;
      measured += allocations;
      if (allocations > 0) ++framesAllocating;
      maxInAFrame = std::max(maxInAFrame, allocations);
      state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
      break;
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(measured) / static_cast<double>(std::max(frames, 1L));
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  state.counters["max_allocs_in_a_frame"] = static_cast<double>(maxInAFrame);
  state.counters["play_ends"] = static_cast<double>(ends);
  state.counters["allocs_at_play_ends"] = static_cast<double>(endAllocations);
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
