#include "game/bosses/orangutan_controller.hpp"

#include "engine/object.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/level/pool_manager.hpp"

void OrangutanController::ActivateSecondSkill() {
  if (ombrelController != nullptr) ombrelController->ActivateInvertedSpeed();
}

void OrangutanController::CreatePoolForSkills() {
  if (PoolManager* pools = PoolManager::Instance()) {
    pools->CreatePool(mainSkillPrefabTop, poolSizePerLane);
    pools->CreatePool(mainSkillPrefabBottom, poolSizePerLane);
  }
}

void OrangutanController::DefineDelays() {
  BossController::DefineDelays();
  stopBossEffectDelay = engine::WaitForSeconds(2.45f);
  spawnRepeatTrapDelay = engine::WaitForSeconds(1);
  spawnAfterEffectsDelay = engine::WaitForSeconds(1.25f);
}

void OrangutanController::FirstPartOfLevel() {
  currentLevelPart = 0;
  const float r = RandomRange(4, 7);
  const float u = RandomRange(2, 9 - r);
  LaunchAttack(u - 1);
  LaunchAttack(r + u - 1);
  StartCoroutine(SecondPartOfLevelCoroutine());
}

engine::Coroutine OrangutanController::SetTrapsCoroutine(float waitTime) {
  co_await engine::WaitForSeconds(waitTime);
  ActivateBossEffects();
  const int n = GetNumberOfItems();
  const bool repeat = GetRepeatTrapsProbability();
  if (engine::Trace::Enabled()) TraceEvent("boss_attack", {{"count", n}, {"repeat", repeat}});
  StartCoroutine(SpawnTrapsCoroutine(n, repeat));
  StartCoroutine(StopBossEffectsCoroutine());
}

void OrangutanController::ActivateBossEffects() {
  SetBossBool(GetSkillAnimationName(), true);
  PlaySound(GetSkillSound());
  SetRedEffect(true);
}

engine::Coroutine OrangutanController::SpawnTrapsCoroutine(int numberOfItems, bool repeatTrapsOn) {
  co_await spawnAfterEffectsDelay;
  const int lane = RandomWhole(0, 1);
  PlaySoundForNumberOfItems(numberOfItems);
  PositionateTrapsToSpawn(numberOfItems, lane);
  if (repeatTrapsOn) {
    PositionateTrapsToRepeat(numberOfItems, lane);
    StartCoroutine(PlaySoundForRepeatTrapsCoroutine(numberOfItems));
  }
}

engine::Coroutine OrangutanController::StopBossEffectsCoroutine() {
  co_await stopBossEffectDelay;
  SetBossBool(GetSkillAnimationName(), false);
  SetRedEffect(false);
}

void OrangutanController::PositionateTrapsToSpawn(int numberOfItems, int randomPosition) {
  if (numberOfItems <= 0) return;
  const engine::Template* prefab = GetTrapPrefab(randomPosition);
  if (engine::Trace::Enabled()) TraceEvent("boss_traps", {{"lane", randomPosition}, {"count", numberOfItems}});
  for (int i = 0; i < numberOfItems; ++i) {
    const engine::Vec3 p = GetPositionToSpawn(randomPosition);
    TakeFromPool(prefab, {p.x + static_cast<float>(i) * distanceToSpwanNextBossSkill, p.y, p.z});
  }
}

void OrangutanController::PositionateTrapsToRepeat(int numberOfItems, int randomPosition) {
  const int lane = 1 - randomPosition;
  const engine::Template* prefab = GetTrapPrefab(lane);
  const float rowLength = static_cast<float>(numberOfItems) * distanceToSpwanNextBossSkill;
  for (int i = 0; i < numberOfItems; ++i) {
    // Fixed now: the repeated row continues where the first row ends, wherever the lane is later.
    const engine::Vec3 p = GetPositionToSpawn(lane);
    StartCoroutine(GetItemFromPoolCoroutine(
        prefab, {p.x + static_cast<float>(i) * distanceToSpwanNextBossSkill + rowLength, p.y, p.z}));
  }
}

engine::Coroutine OrangutanController::GetItemFromPoolCoroutine(const engine::Template* prefab, engine::Vec3 position) {
  co_await spawnRepeatTrapDelay;
  TakeFromPool(prefab, position);
}

engine::Coroutine OrangutanController::PlaySoundForRepeatTrapsCoroutine(int numberOfItems) {
  co_await spawnRepeatTrapDelay;
  if (engine::Trace::Enabled()) TraceEvent("boss_repeat", {{"count", numberOfItems}});
  PlaySoundForNumberOfItems(numberOfItems);
}

void OrangutanController::PlaySoundForNumberOfItems(int items) {
  // A count without its sound is a settings fault; the traps still come, in silence.
  if (items < 1 || items > static_cast<int>(trapsSounds.size())) return;
  PlaySound(trapsSounds[static_cast<size_t>(items - 1)]);
}

int OrangutanController::GetNumberOfItems() {
  const MinMaxValues& range = trapsByPartOfLevel[static_cast<size_t>(currentLevelPart)];
  return RandomWhole(range.minValue, range.maxValue);
}

bool OrangutanController::GetRepeatTrapsProbability() {
  return GetEventProbability(repeatProbabilityByPartOfLevel[static_cast<size_t>(currentLevelPart)]);
}

engine::Vec3 OrangutanController::GetPositionToSpawn(int randomPosition) const {
  const engine::Object* point = randomPosition == 1 ? mainSkillBottomPosition : mainSkillTopPosition;
  return point != nullptr ? point->GetTransform().Position() : engine::Vec3{};
}

const engine::Template* OrangutanController::GetTrapPrefab(int randomPosition) const {
  return randomPosition == 1 ? mainSkillPrefabBottom : mainSkillPrefabTop;
}

const Sound& OrangutanController::GetSkillSound() const {
  if (currentLevelPart == 0) return phase1Sound;
  if (currentLevelPart == 1) return phase2Sound;
  return phase3Sound;
}
