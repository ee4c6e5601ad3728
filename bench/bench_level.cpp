// A frame of an active level, headless: physics, every component and the autopilot.
//
// Each iteration is one steady frame of play: a frame that starts and ends with the level active.
// The frame in which play ends (a death, the level's end) and the restart after it are not
// measured; the allocations of those frames are reported apart, so nothing is hidden. Before the
// first measured frame one whole level is played, so that what lives as long as the program
// (coroutine frames, the physics world, sound clips) is warm; each restart then plays from its
// countdown on, so the first activation of every pooled clone is measured.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_support.hpp"
#include "engine/coroutine.hpp"
#include "game/core/game_manager.hpp"

namespace {

constexpr const char* kLevel = "LevelParis";
constexpr int kMaxFramesOfALevel = 20000;

// Heap blocks taken so far: operator new, and the coroutine pool's own (it takes them from malloc).
unsigned long long HeapAllocations() {
  return AllocationCount() + static_cast<unsigned long long>(engine::coroutine_pool::HeapBlocks());
}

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

  unsigned long long measuredAllocations = 0;
  unsigned long long framesAllocating = 0;
  unsigned long long maxInAFrame = 0;
  unsigned long long endAllocations = 0;
  long frames = 0;
  long ends = 0;
  for (auto _ : state) {
    for (;;) {
      while (!InPlay(world)) {
        ++ends;
        if (!RestartLevel(world, backend)) {
          state.SkipWithError("the level never became active after a restart");
          return;
        }
      }
      const auto allocationsBefore = HeapAllocations();
      const auto start = std::chrono::steady_clock::now();
      backend.Step(1);
      const auto stop = std::chrono::steady_clock::now();
      const auto allocations = HeapAllocations() - allocationsBefore;
      if (!InPlay(world)) {
        // Play ended in this frame (a death, the level's end): not a steady frame.
        endAllocations += allocations;
        continue;
      }
      ++frames;
      measuredAllocations += allocations;
      if (allocations > 0) ++framesAllocating;
      maxInAFrame = std::max(maxInAFrame, allocations);
      state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
      break;
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(measuredAllocations) / static_cast<double>(std::max(frames, 1L));
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  state.counters["max_allocs_in_a_frame"] = static_cast<double>(maxInAFrame);
  state.counters["play_ends"] = static_cast<double>(ends);
  state.counters["allocs_at_play_ends"] = static_cast<double>(endAllocations);
}
BENCHMARK(BM_ActiveLevelFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
