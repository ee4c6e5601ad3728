/*
 * Supplies one boss's timings and its cog attack, which draws its count and chances, announces
 * itself and then places the rows after a delay.
 */
#include "game/bosses/automata_controller.hpp"

void AutomataController::DefineDelays() {
  DefineAttackDelays(2.5f, 1);
  spawnRepeatTrapDelay = engine::WaitForSeconds(0.5f);
}

// The second attack waits at most 8 - 1 = 7 s, so it starts before the second part does at 9 s.
void AutomataController::FirstPartOfLevel() { RunFirstPart(4, 6, 8, /*twoAttacks=*/true); }

engine::Coroutine AutomataController::SetTrapsCoroutine(float waitTime) {
  co_await engine::WaitForSeconds(waitTime);
  // Drawn before the announcement, which depends on it.
  const bool second = GetSecondSkillProbability();
  ActivateBossEffects(second);
  const int n = GetNumberOfItems();
  const bool repeat = GetRepeatTrapsProbability();
  if (engine::Trace::Enabled()) TraceEvent("boss_attack", {{"count", n}, {"repeat", repeat}, {"second", second}});
  StartCoroutine(SpawnTrapsCoroutine(n, repeat, second));
  // Runs beside the spawning, so both delays count from the announcement.
  StartCoroutine(StopBossEffectsCoroutine());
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
