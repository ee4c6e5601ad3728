/*
 * Places a row of traps in one of two lanes and, on a repeat, a row of the same length in the
 * other. The first row is taken from the pool at once. The repeat starts one coroutine per trap,
 * each carrying a place already worked out, and takes the trap only after spawnRepeatTrapDelay.
 */
#include "game/bosses/row_boss_controller.hpp"

#include "engine/object.hpp"
#include "game/level/pool_manager.hpp"

void RowBossController::CreatePoolForSkills() {
  if (PoolManager* pools = PoolManager::Instance()) {
    pools->CreatePool(mainSkillPrefabTop, poolSizePerLane);
    pools->CreatePool(mainSkillPrefabBottom, poolSizePerLane);
  }
}

void RowBossController::PositionateTrapsToSpawn(int numberOfItems, int randomPosition) {
  if (numberOfItems <= 0) return;
  const engine::Template* prefab = GetTrapPrefab(randomPosition);
  if (engine::Trace::Enabled()) TraceEvent("boss_traps", {{"lane", randomPosition}, {"count", numberOfItems}});
  for (int i = 0; i < numberOfItems; ++i) {
    const engine::Vec3 p = GetPositionToSpawn(randomPosition);
    TakeFromPool(prefab, {p.x + static_cast<float>(i) * distanceToSpwanNextBossSkill, p.y, p.z});
  }
}

void RowBossController::PositionateTrapsToRepeat(int numberOfItems, int randomPosition) {
  // Expects lane 0 or 1, so that this gives the other one.
  const int lane = 1 - randomPosition;
  const engine::Template* prefab = GetTrapPrefab(lane);
  // With 3 traps 2.75 apart, the first row stands 0, 2.75 and 5.5 from its point. rowLength is
  // 8.25, so the repeat stands 8.25, 11 and 13.75 from its own point, which keeps the spacing
  // across the join when both points share the same x.
  const float rowLength = static_cast<float>(numberOfItems) * distanceToSpwanNextBossSkill;
  for (int i = 0; i < numberOfItems; ++i) {
    // Fixed now: the repeated row continues where the first row ends, wherever the lane is later.
    const engine::Vec3 p = GetPositionToSpawn(lane);
    StartCoroutine(GetItemFromPoolCoroutine(
        prefab, {p.x + static_cast<float>(i) * distanceToSpwanNextBossSkill + rowLength, p.y, p.z}));
  }
}

engine::Coroutine RowBossController::GetItemFromPoolCoroutine(const engine::Template* prefab, engine::Vec3 position) {
  co_await spawnRepeatTrapDelay;
  TakeFromPool(prefab, position);
}

void RowBossController::PlaySoundForNumberOfItems(int items) {
  // A count without its sound is a settings fault; the traps still come, in silence.
  if (items < 1 || items > static_cast<int>(trapsSounds.size())) return;
  PlaySound(trapsSounds[static_cast<size_t>(items - 1)]);
}

engine::Vec3 RowBossController::GetPositionToSpawn(int randomPosition) const {
  // Any value but 1 means the top lane, here and in GetTrapPrefab.
  const engine::Object* point = randomPosition == 1 ? mainSkillBottomPosition : mainSkillTopPosition;
  return point != nullptr ? point->GetTransform().Position() : engine::Vec3{};
}

const engine::Template* RowBossController::GetTrapPrefab(int randomPosition) const {
  return randomPosition == 1 ? mainSkillPrefabBottom : mainSkillPrefabTop;
}
