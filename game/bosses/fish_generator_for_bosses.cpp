/*
 * At the start of a boss level, reads how many of its three fish have been found and schedules one
 * timed spawn for each that is missing. Start marks the slots and launches one coroutine for each
 * marked slot. Each coroutine waits out its own random time and then takes a fish from the pool,
 * provided play is running at that moment.
 */
#include "game/bosses/fish_generator_for_bosses.hpp"

#include "engine/random.hpp"
#include "engine/trace.hpp"
#include "game/core/game_manager.hpp"
#include "game/level/pool_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"

void FishGeneratorForBosses::Start() {
  int found = 0;
  if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) {
    const int chapter = stats->CurrentChapter();
    if (chapter >= 0 && chapter < static_cast<int>(stats->fishesInLevel.size())) {
      found = stats->fishesInLevel[static_cast<size_t>(chapter)].fishesInLevel[bossLevelIndex];
    }
  }
  // With 1 found, missing is 2, so this marks slots 0 and 1. Without stats, or with the chapter
  // out of range, found stays 0 and all three are marked.
  const int missing = found < 3 ? 3 - found : 0;
  for (int i = 0; i < 3; ++i) {
    if (i < missing) fishSlots[static_cast<size_t>(i)] = true;
  }
  for (int i = 0; i < 3; ++i) {
    if (fishSlots[static_cast<size_t>(i)]) StartCoroutine(SpawnFishCoroutine(RandomRange(windows[i][0], windows[i][1])));
  }
}

engine::Coroutine FishGeneratorForBosses::SpawnFishCoroutine(float waitTime) {
  co_await engine::WaitForSeconds(waitTime);
  // A fish due while play is not running (countdown, death, level end) is simply not offered.
  const GameManager* game = GameManager::Instance();
  if (game == nullptr || !game->IsGameActive()) co_return;
  PoolManager* pools = PoolManager::Instance();
  if (pools == nullptr) co_return;
  // Read after the wait, so the fish appears where this object is by then.
  const engine::Vec3 at = GetTransform().Position();
  if (pools->GetObjectFromPool(fishPrefab, at) != nullptr && engine::Trace::Enabled()) {
    engine::Trace::Event("boss_fish", {{"x", at.x}, {"y", at.y}});
  }
}

float FishGeneratorForBosses::RandomRange(float min, float max) { return engine::Random::Range(min, max); }
