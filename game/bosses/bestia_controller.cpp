/*
 * Runs one boss's stain attack: announce, wait, play one sound for the drawn count, then place the
 * stains on points drawn from a free list. All attacks share that list, but it is refilled before
 * each placing and the placing has no wait inside, so overlapping attacks cannot take points from
 * each other.
 */
#include "game/bosses/bestia_controller.hpp"

#include "engine/object.hpp"
#include "game/level/pool_manager.hpp"

void BestiaController::Awake() {
  BossController::Awake();
  // Room for every point at once, so refilling the list during play does not allocate.
  freePositionsToSpawn.reserve(pointCount);
}

void BestiaController::CreatePoolForSkills() {
  if (PoolManager* pools = PoolManager::Instance()) pools->CreatePool(manchasPrefab, poolSize);
}

void BestiaController::DefineDelays() { DefineAttackDelays(2.1f, 2); }

// With r = 5, u lies between 2 and 4, so the attacks come after 1 to 3 s and 6 to 8 s.
void BestiaController::FirstPartOfLevel() { RunFirstPart(3, 5, 9, /*twoAttacks=*/true); }

engine::Coroutine BestiaController::SetTrapsCoroutine(float waitTime) {
  co_await engine::WaitForSeconds(waitTime);
  ActivateBossEffects();
  const int n = GetNumberOfItems();
  if (engine::Trace::Enabled()) TraceEvent("boss_attack", {{"count", n}});
  StartCoroutine(SpawnTrapsCoroutine(n));
  StartCoroutine(StopBossEffectsCoroutine());
}

engine::Coroutine BestiaController::SpawnTrapsCoroutine(int numberOfItems) {
  co_await spawnAfterEffectsDelay;
  PlaySoundForNumberOfItems(numberOfItems);
  PositionateTrapsToSpawn(numberOfItems);
}

void BestiaController::PositionateTrapsToSpawn(int numberOfItems) {
  freePositionsToSpawn.clear();
  for (std::int32_t i = 0; i < pointCount; ++i) freePositionsToSpawn.push_back(i);
  int placed = 0;
  for (int i = 0; i < numberOfItems; ++i) {
    // More stains than points: the attack stops at one stain per point.
    const std::optional<engine::Vec3> at = GetPositionToSpawn();
    if (!at) break;
    TakeFromPool(manchasPrefab, *at);
    ++placed;
  }
  if (engine::Trace::Enabled()) TraceEvent("boss_traps", {{"count", placed}, {"sound", SoundIndexFor(numberOfItems)}});
}

std::optional<engine::Vec3> BestiaController::GetPositionToSpawn() {
  if (freePositionsToSpawn.empty()) return std::nullopt;
  const int index = RandomWhole(0, static_cast<int>(freePositionsToSpawn.size()) - 1);
  const std::int32_t number = freePositionsToSpawn[static_cast<size_t>(index)];
  // Removing the entry is what keeps a point from being used twice. With 0, 2 and 5 free, index 1
  // yields point 2 and leaves 0 and 5.
  freePositionsToSpawn.erase(freePositionsToSpawn.begin() + index);
  const engine::Object* point = Point(number);
  // A point not set in the scene gives a default position instead of nullopt, which would end the
  // attack early.
  return point != nullptr ? point->GetTransform().Position() : engine::Vec3{};
}

engine::Object* BestiaController::Point(int number) const {
  switch (number) {
    case 0: return manchasTopPosition;
    case 1: return manchasTop2Position;
    case 2: return manchasMiddlePosition;
    case 3: return manchasMiddle2Position;
    case 4: return manchasBottomPosition;
    default: return manchasBottom2Position;
  }
}

// Counts 1, 2 and 3 give 0, 1 and 2, and 7 also gives 2. A count of 0 would give -1, so
// PlaySoundForNumberOfItems returns before indexing with it.
int BestiaController::SoundIndexFor(int items) { return items <= 3 ? items - 1 : 2; }

void BestiaController::PlaySoundForNumberOfItems(int items) {
  if (items < 1) return;
  PlaySound(manchasSounds[static_cast<size_t>(SoundIndexFor(items))]);
}

const Sound& BestiaController::GetSkillSound() { return soundsScream[static_cast<size_t>(RandomWhole(0, 1))]; }
