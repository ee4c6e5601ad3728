#include "game/bosses/annabel_controller.hpp"

#include "game/core/ombrel_controller.hpp"

void AnnabelController::ActivateSecondSkill() {
  if (ombrelController != nullptr) ombrelController->ActivateInvertedSpeed();
}

void AnnabelController::DefineDelays() {
  BossController::DefineDelays();
  stopBossEffectDelay = engine::WaitForSeconds(2.4f);
  spawnAfterEffectsDelay = engine::WaitForSeconds(1);
}

void AnnabelController::FirstPartOfLevel() {
  currentLevelPart = 0;
  const float r = RandomRange(4, 7);
  const float u = RandomRange(2, 9 - r);
  LaunchAttack(u - 1);
  StartCoroutine(SecondPartOfLevelCoroutine());
}

engine::Coroutine AnnabelController::SpawnTrapsCoroutine(bool repeatTrapsOn, bool secondSkillOn) {
  const int randomPosition = RandomWhole(0, 2);
  const int randomPositionToRepeat = GetRandomPositionToRepeat(randomPosition);
  if (currentLevelPart != 0) ShowPuasEffect(randomPosition);
  if (repeatTrapsOn && currentLevelPart != 0) ShowPuasEffect(randomPositionToRepeat);
  co_await spawnAfterEffectsDelay;
  if (currentLevelPart != 0) PositionateTrapsToSpawn(randomPosition);
  // The second lane's spike comes in every part, warned of or not.
  if (repeatTrapsOn) PositionateTrapsToRepeat(randomPositionToRepeat);
  if (secondSkillOn) {
    if (engine::Trace::Enabled()) TraceEvent("boss_second_skill");
    ActivateSecondSkill();
  }
}
