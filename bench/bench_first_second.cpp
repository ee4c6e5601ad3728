// A level's start as the player sees it: drawn at 1280x720 by SDL's software renderer (offscreen
// video), from the frame in which the loading screen hands over to the level, through the
// countdown, to one second after play begins, with the autopilot flying. Each iteration opens a
// new window, so the level meets empty texture caches as it does after the menus. The time of an
// iteration is its longest frame (CPU time of the main thread from one frame's start to the
// next); the target is no frame over twice the run's median. BM_LevelRun does the same for a
// longer run of each city's first level and each boss fight.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.hpp"
#include "engine/sdl/sdl_backend.hpp"
#include "game/core/game_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_LevelFirstSecond(benchmark::State& state) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  BenchGame game(3);
  engine::Engine& world = game.world;
  // Straight to the level: the tutorial has been seen.
  PlayerStatsManager::Instance()->SetIsTutorial1Completed(true);
  double longestSum = 0;
  double medianSum = 0;
  double overTwice = 0;
  for (auto _ : state) {
    engine::SdlBackend window(world);
    if (!OpenOffscreenWindow(window, state, /*softwareRenderer=*/true, 1.0 / 60.0)) return;
    window.SetBeforeFrame([&game] { game.pilot.BeforeFrame(); });
    world.LoadSceneNow("Loading");
    for (int i = 0; i < 600 && world.ActiveSceneName() != "LevelParis"; ++i) window.Frame();
    if (world.ActiveSceneName() != "LevelParis") {
      state.SkipWithError("the loading screen never loaded the level");
      return;
    }
    std::vector<double> frames;
    int inPlay = 0;
    for (int i = 0; i < 1200 && inPlay < 60; ++i) {
      const double start = ThreadCpuSeconds();
      window.Frame();
      frames.push_back(ThreadCpuSeconds() - start);
      const GameManager* manager = GameManager::Instance();
      if (manager != nullptr && manager->IsGameActive()) ++inPlay;
    }
    if (inPlay < 60) {
      state.SkipWithError("play never began");
      return;
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[(sorted.size() - 1) / 2];
    const double longest = sorted.back();
    overTwice += static_cast<double>(std::count_if(frames.begin(), frames.end(), [median](double f) { return f > 2 * median; }));
    longestSum += longest;
    medianSum += median;
    state.SetIterationTime(longest);
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["longest_ms"] = longestSum / n * 1000;
  state.counters["median_ms"] = medianSum / n * 1000;
  state.counters["frames_over_twice_median"] = overTwice / n;
}
BENCHMARK(BM_LevelFirstSecond)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A whole drawn run as a player meets it, for each city's first level and each boss fight
// (chapter, level): from the loading screen's hand-over, 900 frames of the level with the
// autopilot flying, long enough for the bosses' first attacks (the red edge, the lanes, the boss
// growing). The time is the run's longest frame; the counters give its median, the longest over
// the median (the goal: at most 2) and how many frames were over twice the median.
//
// One run's longest frame is as much the machine's as the game's: another program that takes the
// core for a moment makes a long frame anywhere. A seeded run at a fixed frame time draws the same
// frames every time, so each frame's least time over the runs of a case so far (its repetitions
// in this process) has that noise taken out: "least_longest_over_median" is the longest of those
// over their median. Its median over five repetitions is the figure of the least of three runs.
std::vector<double>& LeastFrames(int chapter, int level) {
  static std::map<std::pair<int, int>, std::vector<double>> least;
  return least[{chapter, level}];
}

void BM_LevelRun(benchmark::State& state) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  BenchGame game(3);
  engine::Engine& world = game.world;
  PlayerStatsManager* stats = PlayerStatsManager::Instance();
  stats->SetIsTutorial1Completed(true);
  stats->SetIsTutorial2Completed(true);
  stats->SetCurrentChapter(static_cast<int>(state.range(0)));
  stats->SetCurrentLevelOfChapter(static_cast<int>(state.range(1)));
  double longestSum = 0;
  double medianSum = 0;
  double overTwice = 0;
  for (auto _ : state) {
    engine::SdlBackend window(world);
    if (!OpenOffscreenWindow(window, state, /*softwareRenderer=*/true, 1.0 / 60.0)) return;
    window.SetBeforeFrame([&game] { game.pilot.BeforeFrame(); });
    world.LoadSceneNow("Loading");
    for (int i = 0; i < 600 && (world.ActiveSceneName() == "Loading" || world.NewSceneHeld()); ++i) window.Frame();
    const std::string level = world.ActiveSceneName();
    if (level == "Loading" || world.NewSceneHeld()) {
      state.SkipWithError("the loading screen never handed over to the level");
      return;
    }
    std::vector<double> frames;
    for (int i = 0; i < 900 && world.ActiveSceneName() == level; ++i) {
      const double start = ThreadCpuSeconds();
      window.Frame();
      frames.push_back(ThreadCpuSeconds() - start);
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[(sorted.size() - 1) / 2];
    const double longest = sorted.back();
    overTwice += static_cast<double>(std::count_if(frames.begin(), frames.end(), [median](double f) { return f > 2 * median; }));
    longestSum += longest;
    medianSum += median;
    state.SetIterationTime(longest);
    state.SetLabel(level);
    std::vector<double>& least = LeastFrames(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // A run that ended sooner (the player crashed) counts for the frames it has.
    if (least.empty()) least = frames;
    const std::size_t shared = std::min(least.size(), frames.size());
    least.resize(shared);
    for (std::size_t i = 0; i < shared; ++i) least[i] = std::min(least[i], frames[i]);
  }
  const std::vector<double>& least = LeastFrames(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!least.empty()) {
    std::vector<double> sorted = least;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[(sorted.size() - 1) / 2];
    state.counters["least_longest_over_median"] = median > 0 ? sorted.back() / median : 0;
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["longest_ms"] = longestSum / n * 1000;
  state.counters["median_ms"] = medianSum / n * 1000;
  state.counters["longest_over_median"] = medianSum > 0 ? longestSum / medianSum : 0;
  state.counters["frames_over_twice_median"] = overTwice / n;
}
BENCHMARK(BM_LevelRun)
    ->ArgNames({"chapter", "level"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
