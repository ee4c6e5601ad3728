// The pick-up path of a level: a letter taken under laudano (the word checked, every letter on
// screen recoloured, the effect taken from its pool, the next letter placed) while the Red Death
// chases. Once the pools are warm, none of it may allocate.
#include <benchmark/benchmark.h>

#include "bench/bench_support.hpp"
#include "engine/find.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/level/level_items_generator.hpp"
#include "game/level/red_dead_controller.hpp"

namespace {

struct PickupLevel {
  BenchGame game{5};
  engine::HeadlessBackend& backend = game.backend;

  void Load() {
    game.world.LoadSceneNow("LevelParis");
    backend.Step(400);  // past the countdown
    if (GameManager* game = GameManager::Instance()) game->SetIsLaudanoActive(true);
    if (auto* chaser = engine::Find::ObjectOfType<RedDeadController>(); chaser != nullptr && !chaser->IsRedDeadActive()) {
      chaser->ActiveRedDead();
    }
  }
  // Puts the first letter in play onto the player; false once none is left or the player is gone.
  bool OfferLetter() {
    auto* player = engine::Find::ObjectOfType<OmbrelController>();
    engine::Object* letter = engine::Find::WithTag(GameTags::Letter);
    if (player == nullptr || letter == nullptr) return false;
    const engine::Vec3 at = player->GetTransform().Position();
    letter->GetTransform().SetPosition({at.x, at.y, 2});
    return true;
  }
};

void BM_LetterPickupUnderLaudano(benchmark::State& state) {
  PickupLevel level;
  level.Load();
  // One pass through a whole level's letters first, so every clone and source has been used.
  while (level.OfferLetter()) level.backend.Step(3);
  level.Load();

  long pickups = 0;
  unsigned long long allocations = 0;
  for (auto _ : state) {
    if (!level.OfferLetter()) {
      state.PauseTiming();
      level.Load();
      state.ResumeTiming();
      continue;
    }
    const auto before = AllocationCount();
    level.backend.Step(3);
    allocations += AllocationCount() - before;
    ++pickups;
  }
  state.counters["allocs_per_pickup"] = static_cast<double>(allocations) / static_cast<double>(std::max(pickups, 1L));
}
BENCHMARK(BM_LetterPickupUnderLaudano)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
