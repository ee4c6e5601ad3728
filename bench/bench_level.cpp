// A frame of an active level, headless: physics, every component and the autopilot.
#include <benchmark/benchmark.h>

#include "app/lib/autopilot.hpp"
#include "bench/alloc_counter.hpp"
#include "content/scenes/scenes.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

void BM_ActiveLevelFrame(benchmark::State& state) {
  TempDir dir;
  engine::Files::SetDataFolder(dir.Path());
  engine::Log::SetEcho(false);
  engine::Localization::Load(OMBREL_SOURCE_CONTENT_DIR "/lang");
  RegisterScenes();
  RegisterGameSounds();
  engine::Random::Seed(3);
  engine::Engine world;
  PrepareSavesAtStartup();
  engine::Time::SetTimeScale(1.3f);
  world.LoadSceneNow("LevelParis");
  engine::HeadlessBackend backend(world);
  Autopilot pilot(world);
  backend.SetBeforeFrame([&] { pilot.BeforeFrame(); });
  backend.Step(400);  // past the countdown, pools and sequences warm
  const auto before = AllocationCount();
  long frames = 0;
  unsigned long long reloadAllocations = 0;
  for (auto _ : state) {
    backend.Step(1);
    ++frames;
    // Stay inside the level: restart it before it ends so every frame measured is one of play.
    if (frames % 1500 == 0) {
      state.PauseTiming();
      const auto reloadStart = AllocationCount();
      world.LoadSceneNow("LevelParis");
      backend.Step(400);
      reloadAllocations += AllocationCount() - reloadStart;
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCount() - before - reloadAllocations) / static_cast<double>(std::max(frames, 1L));
}
BENCHMARK(BM_ActiveLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
