// Saving and loading the statistics file: a save runs at game over and after each won level,
// inside a frame, so it must stay far below a frame's budget.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/log.hpp"
#include "game/persistence/data_manager.hpp"
#include "game/persistence/default_data_generator.hpp"
#include "game/persistence/save_files.hpp"

namespace {

struct BenchFolder {
  std::filesystem::path path;
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ombrel-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

_PlayerStats PlayedStats() {
  _PlayerStats stats = DefaultDataGenerator::DefaultPlayerStats();
  stats.unlockedChapters = 3;
  stats.progressChapter0 = 4;
  stats.fishesCounter = 1234;
  stats.achievemenents.fill(true);
  return stats;
}

// Encrypt, write the temporary file, fsync, keep the backup, rename, sync the folder.
void BM_SavePlayerStatsWithFlush(benchmark::State& state) {
  engine::Log::SetEcho(false);
  BenchFolder folder;
  DataManager store(folder.path);
  _PlayerStats stats = PlayedStats();
  for (auto _ : state) {
    ++stats.fishesCounter;
    if (!store.SaveRecord(SaveFiles::PlayerStats, stats)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SavePlayerStatsWithFlush)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerStatsJson(benchmark::State& state) {
  engine::Log::SetEcho(false);
  BenchFolder folder;
  DataManager store(folder.path);
  store.SaveRecord(SaveFiles::PlayerStats, PlayedStats());
  for (auto _ : state) {
    std::string json = store.LoadJSON(SaveFiles::PlayerStats);
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(BM_LoadPlayerStatsJson)->Unit(benchmark::kMicrosecond);

// The whole road the statistics manager takes: read, decrypt, parse, check.
void BM_LoadPlayerStatsRecord(benchmark::State& state) {
  engine::Log::SetEcho(false);
  BenchFolder folder;
  DataManager store(folder.path);
  store.SaveRecord(SaveFiles::PlayerStats, PlayedStats());
  const _PlayerStats fallback = DefaultDataGenerator::DefaultPlayerStats();
  for (auto _ : state) {
    _PlayerStats stats = store.LoadRecord(SaveFiles::PlayerStats, fallback);
    benchmark::DoNotOptimize(stats);
  }
}
BENCHMARK(BM_LoadPlayerStatsRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
