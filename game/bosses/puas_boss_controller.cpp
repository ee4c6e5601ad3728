/*
 * Holds the shared steps of an attack that sends single traps down one or two of three lanes.
 * SetTrapsCoroutine draws the second skill before showing the effects, which depend on it, then
 * draws the repeat and passes both to the derived class's SpawnTrapsCoroutine. That one picks the
 * lanes and calls the warning and placing methods here, which look everything up by lane number.
 */
#include "game/bosses/puas_boss_controller.hpp"

#include "engine/object.hpp"
#include "game/level/pool_manager.hpp"

void PuasBossController::CreatePoolForSkills() {
  if (PoolManager* pools = PoolManager::Instance()) {
    pools->CreatePool(puasTopPrefab, poolSizePerLane);
    pools->CreatePool(puasMiddlePrefab, poolSizePerLane);
    pools->CreatePool(puasBottomPrefab, poolSizePerLane);
  }
}

engine::Coroutine PuasBossController::SetTrapsCoroutine(float waitTime) {
  co_await engine::WaitForSeconds(waitTime);
  const bool second = GetSecondSkillProbability();
  ActivateBossEffects(second);
  const bool repeat = GetRepeatTrapsProbability();
  if (engine::Trace::Enabled()) TraceEvent("boss_attack", {{"repeat", repeat}, {"second", second}});
  StartCoroutine(SpawnTrapsCoroutine(repeat, second));
  StartCoroutine(StopBossEffectsCoroutine());
}

// Needs one two-way draw and never returns the lane passed in. From lane 0 the draw is already 1
// or 2; from lane 1 a draw of 1 becomes 2 and 0 stays 0; from lane 2 the draw of 0 or 1 is the
// answer.
int PuasBossController::GetRandomPositionToRepeat(int randomPosition) {
  if (randomPosition == 0) return RandomWhole(1, 2);
  const int a = RandomWhole(0, 1);
  if (randomPosition == 1) return a == 1 ? 2 : 0;
  return a;
}

void PuasBossController::ShowPuasEffect(int randomPosition) {
  if (engine::Object* warning = GetPuasEffectPrefab(randomPosition)) warning->SetActive(true);
}

void PuasBossController::PositionateTrapsToSpawn(int randomPosition) {
  TakeFromPool(GetTrapPrefab(randomPosition), GetPositionToSpawn(randomPosition));
  if (engine::Trace::Enabled()) TraceEvent("boss_traps", {{"lane", randomPosition}, {"count", 1}});
}

void PuasBossController::PositionateTrapsToRepeat(int randomPositionToRepeat) {
  TakeFromPool(GetTrapPrefab(randomPositionToRepeat), GetPositionToSpawn(randomPositionToRepeat));
  if (engine::Trace::Enabled()) TraceEvent("boss_repeat", {{"lane", randomPositionToRepeat}, {"count", 1}});
}

// Every lane other than 0 and 1 counts as the bottom one, as in the two lookups below. A point
// that is not set gives a default position.
engine::Vec3 PuasBossController::GetPositionToSpawn(int randomPosition) const {
  const engine::Object* point = randomPosition == 0 ? puasTopPosition
                                : randomPosition == 1 ? puasMiddlePosition
                                                      : puasBottomPosition;
  return point != nullptr ? point->GetTransform().Position() : engine::Vec3{};
}

const engine::Template* PuasBossController::GetTrapPrefab(int randomPosition) const {
  if (randomPosition == 0) return puasTopPrefab;
  return randomPosition == 1 ? puasMiddlePrefab : puasBottomPrefab;
}

engine::Object* PuasBossController::GetPuasEffectPrefab(int randomPosition) const {
  if (randomPosition == 0) return puasTopScreenEfect;
  return randomPosition == 1 ? puasMiddleScreenEfect : puasBottomScreenEfect;
}
