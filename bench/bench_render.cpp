// Drawing a level frame at 1280x720 with SDL's software renderer (offscreen video): the CPU cost
// of the world pass and the canvas, once the art and text textures are cached. Target: < 4 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_support.hpp"
#include "engine/sdl/sdl_backend.hpp"

namespace {

void BM_DrawLevelFrameSoftware(benchmark::State& state) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  BenchGame game(3);
  engine::Engine& world = game.world;
  engine::HeadlessBackend& headless = game.backend;
  world.LoadSceneNow("LevelParis");
  headless.Step(400);  // in play: buildings, letters and the word display on screen

  engine::SdlBackend backend(world);
  if (!OpenOffscreenWindow(backend, state, /*softwareRenderer=*/true)) return;
  // Warm the caches over a stretch of play, so rasterising new art is not what is measured.
  for (int i = 0; i < 120; ++i) {
    headless.Step(1);
    backend.Draw();
  }
  for (auto _ : state) {
    state.PauseTiming();
    headless.Step(1);
    state.ResumeTiming();
    backend.Draw();
  }
  state.counters["art_textures"] = static_cast<double>(backend.CachedArtTextures());
  state.counters["text_textures"] = static_cast<double>(backend.CachedTextTextures());
}
BENCHMARK(BM_DrawLevelFrameSoftware)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
