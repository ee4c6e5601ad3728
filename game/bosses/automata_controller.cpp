#include "game/bosses/automata_controller.hpp"

#include "engine/object.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/level/pool_manager.hpp"

void AutomataController::ActivateSecondSkill() {
  // The player ignores a second inversion while one runs.
  if (ombrelController != nullptr) ombrelController->ActivateInvertedSpeed();
}

void AutomataController::CreatePoolForSkills() {
  if (PoolManager* pools = PoolManager::Instance()) {
    pools->CreatePool(mainSkillPrefabTop, poolSizePerLane);
    pools->CreatePool(mainSkillPrefabBottom, poolSizePerLane);
  }
}

void AutomataController::DefineDelays() {
  BossController::DefineDelays();
  stopBossEffectDelay = engine::WaitForSeconds(2.5f);
  spawnRepeatTrapDelay = engine::WaitForSeconds(0.5f);
  spawnAfterEffectsDelay = engine::WaitForSeconds(1);
}

void AutomataController::FirstPartOfLevel() {
  currentLevelPart = 0;
  const float r = RandomRange(4, 6);
  const float u = RandomRange(2, 8 - r);
  LaunchAttack(u - 1);
  LaunchAttack(r + u - 1);
  StartCoroutine(SecondPartOfLevelCoroutine());
}

engine::Coroutine AutomataController::SetTrapsCoroutine(float waitTime) {
  co_await engine::WaitForSeconds(waitTime);
  const bool second = GetSecondSkillProbability();
  ActivateBossEffects(second);
  const int n = GetNumberOfItems();
  const bool repeat = GetRepeatTrapsProbability();
  if (engine::Trace::Enabled()) TraceEvent("boss_attack", {{"count", n}, {"repeat", repeat}, {"second", second}});
  StartCoroutine(SpawnTrapsCoroutine(n, repeat, second));
  StartCoroutine(StopBossEffectsCoroutine());
}

void AutomataController::ActivateBossEffects(bool secondSkillOn) {
  SetBossBool(GetSkillAnimationName(secondSkillOn), true);
  PlaySound(GetSkillSound(secondSkillOn));
  SetRedEffect(true);
}

engine::Coroutine AutomataController::SpawnTrapsCoroutine(int numberOfItems, bool repeatTrapsOn, bool secondSkillOn) {
  co_await spawnAfterEffectsDelay;
  const int lane = RandomWhole(0, 1);
  PlaySoundForNumberOfItems(numberOfItems);
  PositionateTrapsToSpawn(numberOfItems, lane);
  if (repeatTrapsOn) PositionateTrapsToRepeat(numberOfItems, lane);
  if (secondSkillOn) {
    if (engine::Trace::Enabled()) TraceEvent("boss_second_skill");
    ActivateSecondSkill();
  }
}

engine::Coroutine AutomataController::StopBossEffectsCoroutine() {
  co_await stopBossEffectDelay;
  SetBossBool(firstSkillAnimationName, false);
  SetBossBool(secondSkillAnimationName, false);
  SetRedEffect(false);
}

void AutomataController::PositionateTrapsToSpawn(int numberOfItems, int randomPosition) {
  if (numberOfItems <= 0) return;
  const engine::Template* prefab = GetTrapPrefab(randomPosition);
  if (engine::Trace::Enabled()) TraceEvent("boss_traps", {{"lane", randomPosition}, {"count", numberOfItems}});
  for (int i = 0; i < numberOfItems; ++i) {
    const engine::Vec3 p = GetPositionToSpawn(randomPosition);
    TakeFromPool(prefab, {p.x + static_cast<float>(i) * distanceToSpwanNextBossSkill, p.y, p.z});
  }
}

void AutomataController::PositionateTrapsToRepeat(int numberOfItems, int randomPosition) {
  const int lane = 1 - randomPosition;
  const engine::Template* prefab = GetTrapPrefab(lane);
  const float rowLength = static_cast<float>(numberOfItems) * distanceToSpwanNextBossSkill;
  for (int i = 0; i < numberOfItems; ++i) {
    // Fixed now: the repeated row continues where the first row ends.
    const engine::Vec3 p = GetPositionToSpawn(lane);
    StartCoroutine(GetItemFromPoolCoroutine(
        prefab, {p.x + static_cast<float>(i) * distanceToSpwanNextBossSkill + rowLength, p.y, p.z}));
  }
}

engine::Coroutine AutomataController::GetItemFromPoolCoroutine(const engine::Template* prefab, engine::Vec3 position) {
  co_await spawnRepeatTrapDelay;
  TakeFromPool(prefab, position);
}

void AutomataController::PlaySoundForNumberOfItems(int items) {
  // A count without its sound is a settings fault; the traps still come, in silence.
  if (items < 1 || items > static_cast<int>(trapsSounds.size())) return;
  PlaySound(trapsSounds[static_cast<size_t>(items - 1)]);
}

int AutomataController::GetNumberOfItems() {
  const MinMaxValues& range = trapsByPartOfLevel[static_cast<size_t>(currentLevelPart)];
  return RandomWhole(range.minValue, range.maxValue);
}

bool AutomataController::GetRepeatTrapsProbability() {
  return GetEventProbability(repeatProbabilityByPartOfLevel[static_cast<size_t>(currentLevelPart)]);
}

bool AutomataController::GetSecondSkillProbability() {
  return GetEventProbability(secondSkillProbabilityByPartOfLevel[static_cast<size_t>(currentLevelPart)]);
}

engine::Vec3 AutomataController::GetPositionToSpawn(int randomPosition) const {
  const engine::Object* point = randomPosition == 1 ? mainSkillBottomPosition : mainSkillTopPosition;
  return point != nullptr ? point->GetTransform().Position() : engine::Vec3{};
}

const engine::Template* AutomataController::GetTrapPrefab(int randomPosition) const {
  return randomPosition == 1 ? mainSkillPrefabBottom : mainSkillPrefabTop;
}
