/*
 * Runs an attack that throws a row of traps into one of two lanes and, by chance, a second row
 * into the other. SetTrapsCoroutine waits, shows the effects, draws the row's length and the
 * repeat, and hands both to SpawnTrapsCoroutine, which places the traps through the base class
 * once the effects have had their time.
 */
#include "game/bosses/orangutan_controller.hpp"

void OrangutanController::DefineDelays() {
  DefineAttackDelays(2.45f, 1.25f);
  spawnRepeatTrapDelay = engine::WaitForSeconds(1);
}

void OrangutanController::FirstPartOfLevel() { RunFirstPart(4, 7, 9, /*twoAttacks=*/true); }

engine::Coroutine OrangutanController::SetTrapsCoroutine(float waitTime) {
  co_await engine::WaitForSeconds(waitTime);
  ActivateBossEffects();
  const int n = GetNumberOfItems();
  const bool repeat = GetRepeatTrapsProbability();
  if (engine::Trace::Enabled()) TraceEvent("boss_attack", {{"count", n}, {"repeat", repeat}});
  StartCoroutine(SpawnTrapsCoroutine(n, repeat));
  StartCoroutine(StopBossEffectsCoroutine());
}

engine::Coroutine OrangutanController::SpawnTrapsCoroutine(int numberOfItems, bool repeatTrapsOn) {
  co_await spawnAfterEffectsDelay;
  // One draw serves both rows: the repeat gets this same lane and flips it itself.
  const int lane = RandomWhole(0, 1);
  PlaySoundForNumberOfItems(numberOfItems);
  PositionateTrapsToSpawn(numberOfItems, lane);
  if (repeatTrapsOn) {
    PositionateTrapsToRepeat(numberOfItems, lane);
    StartCoroutine(PlaySoundForRepeatTrapsCoroutine(numberOfItems));
  }
}

engine::Coroutine OrangutanController::PlaySoundForRepeatTrapsCoroutine(int numberOfItems) {
  // The same delay as the repeated traps wait, so the sound comes as they appear.
  co_await spawnRepeatTrapDelay;
  if (engine::Trace::Enabled()) TraceEvent("boss_repeat", {{"count", numberOfItems}});
  PlaySoundForNumberOfItems(numberOfItems);
}

const Sound& OrangutanController::GetSkillSound() const {
  if (currentLevelPart == 0) return phase1Sound;
  if (currentLevelPart == 1) return phase2Sound;
  return phase3Sound;
}
