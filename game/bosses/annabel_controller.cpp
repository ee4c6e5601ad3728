/*
 * Supplies one boss's timings and its spike attack: lanes are drawn and warned of first, and the
 * spikes follow after the shared delay.
 */
#include "game/bosses/annabel_controller.hpp"

void AnnabelController::DefineDelays() { DefineAttackDelays(2.4f, 1); }

void AnnabelController::FirstPartOfLevel() { RunFirstPart(4, 7, 9, /*twoAttacks=*/false); }

engine::Coroutine AnnabelController::SpawnTrapsCoroutine(bool repeatTrapsOn, bool secondSkillOn) {
  // Both lanes are drawn before the wait, so that a warning and its spike use the same lane.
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
