#pragma once

// What the benchmarks share: the game started as the program starts it, on a headless engine the
// autopilot steers, and the count of heap blocks taken per measured frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/lib/autopilot.hpp"
#include "bench/alloc_counter.hpp"
#include "content/scenes/scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/coroutine.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/sdl/sdl_backend.hpp"
#include "engine/time.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/support/temp_dir.hpp"

// The game with its texts, scenes and sounds, saves prepared in a folder of its own, the random
// source seeded and play's time scale; the autopilot plays every frame. No scene is loaded yet.
class BenchGame {
 public:
  explicit BenchGame(unsigned seed) : startup_(dir_, seed), bytes_(seed) {
    // Both random sources are seeded, so every process plays the same game (the shuffles draw
    // strong bytes).
    engine::StrongRandom::SetSource(&bytes_);
    PrepareSavesAtStartup();
    engine::Time::SetTimeScale(1.3f);
    backend.SetBeforeFrame([this] { pilot.BeforeFrame(); });
  }
  ~BenchGame() { engine::StrongRandom::SetSource(nullptr); }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

 private:
  // Runs before the engine is made, as the program's start does.
  struct Startup {
    Startup(const TempDir& dir, unsigned seed) {
      // The save singletons of an earlier game went with its engine; this one makes its own.
      Singleton<DataManager>::ResetForTests();
      Singleton<PlayerStatsManager>::ResetForTests();
      engine::Files::SetDataFolder(dir.Path());
      engine::Log::SetEcho(false);
      engine::Localization::Load(OMBREL_SOURCE_CONTENT_DIR "/lang");
      RegisterScenes();
      RegisterGameSounds();
      engine::Random::Seed(seed);
    }
  };
  TempDir dir_;
  Startup startup_;
  engine::SeededBytes bytes_;

 public:
  engine::Engine world;
  engine::HeadlessBackend backend{world};
  Autopilot pilot{world};
};

// Steps one frame per iteration and reports the heap blocks taken per frame; returns the frames run.
inline long StepFramesCountingAllocations(benchmark::State& state, engine::HeadlessBackend& backend) {
  const auto before = AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    backend.Step(1);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCount() - before) / static_cast<double>(std::max(frames, 1L));
  return frames;
}

// Heap blocks taken so far: operator new, and the coroutine pool's own (it takes them from malloc).
inline unsigned long long HeapBlocksTaken() {
  return AllocationCount() + static_cast<unsigned long long>(engine::coroutine_pool::HeapBlocks());
}

// Times one steady frame of play per iteration: a frame that starts and ends in play. A frame in
// which play ends (a death, the level's end) is not measured; its allocations are reported apart,
// and `restart` (false if play never starts again) brings play back before the next one.
template <class InPlay, class Restart>
void MeasureSteadyFrames(benchmark::State& state, engine::HeadlessBackend& backend, InPlay inPlay, Restart restart,
                         const char* restartError) {
  unsigned long long measuredAllocations = 0;
  unsigned long long framesAllocating = 0;
  unsigned long long maxInAFrame = 0;
  unsigned long long endAllocations = 0;
  long frames = 0;
  long ends = 0;
  for (auto _ : state) {
    for (;;) {
      while (!inPlay()) {
        ++ends;
        if (!restart()) {
          state.SkipWithError(restartError);
          return;
        }
      }
      const auto allocationsBefore = HeapBlocksTaken();
      const auto start = std::chrono::steady_clock::now();
      backend.Step(1);
      const auto stop = std::chrono::steady_clock::now();
      const auto allocations = HeapBlocksTaken() - allocationsBefore;
      if (!inPlay()) {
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

// A drawn window for the benchmarks that time whole frames: SDL's offscreen driver, no sound. False,
// with the benchmark marked skipped, when the driver cannot open.
inline bool OpenOffscreenWindow(engine::SdlBackend& window, benchmark::State& state, bool softwareRenderer,
                                double fixedFrameSeconds = 0) {
  engine::SdlOptions video;
  video.offscreen = true;
  video.softwareRenderer = softwareRenderer;
  video.audio = false;
  video.fixedFrameSeconds = fixedFrameSeconds;
  if (window.Open(video)) return true;
  state.SkipWithError("SDL's offscreen video could not be opened");
  return false;
}
