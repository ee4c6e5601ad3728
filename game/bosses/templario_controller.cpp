/*
 * Runs an attack of one trap in a random lane, by chance a second in another lane, and by another
 * chance a ray. The warnings of the chosen lanes go on first, then the traps wait for the effects
 * or, with the second skill, for the ray. The ray has its own coroutines, which swap its warning
 * for its collider and later switch that off.
 */
#include "game/bosses/templario_controller.hpp"

#include <algorithm>

#include "engine/object.hpp"

void TemplarioController::DefineDelays() {
  DefineAttackDelays(2.55f, 2.25f);
  rayoActivateDelay = engine::WaitForSeconds(1.45f);
  rayoDeactivateDelay = engine::WaitForSeconds(1.25f);
}

void TemplarioController::FirstPartOfLevel() {
  currentLevelPart = 0;
  const float r = RandomRange(4, 7);
  // 9 - r falls below 4.5 once r passes 4.5; the draw takes the two bounds in order.
  const float u = RandomRange(std::min(4.5f, 9 - r), std::max(4.5f, 9 - r));
  // u lies between 2 (at r = 7) and 5 (at r = 4), so the value passed on lies between 1 and 4.
  LaunchAttack(u - 1);
  StartCoroutine(SecondPartOfLevelCoroutine());
}

engine::Coroutine TemplarioController::SpawnTrapsCoroutine(bool repeatTrapsOn, bool secondSkillOn) {
  const int randomPosition = RandomWhole(0, 2);
  const int randomPositionToRepeat = GetRandomPositionToRepeat(randomPosition);
  if (repeatTrapsOn) ShowPuasEffect(randomPositionToRepeat);
  ShowPuasEffect(randomPosition);
  if (secondSkillOn) {
    StartCoroutine(ActivateRayEffectCoroutine(randomPosition));
    // The ray's coroutine waits this same delay, so the traps come as its collider goes on.
    co_await rayoActivateDelay;
  } else {
    co_await spawnAfterEffectsDelay;
  }
  PositionateTrapsToSpawn(randomPosition);
  if (repeatTrapsOn) PositionateTrapsToRepeat(randomPositionToRepeat);
}

engine::Coroutine TemplarioController::ActivateRayEffectCoroutine(int /*randomPositionForPuas*/) {
  if (rayoWarning != nullptr) rayoWarning->SetActive(true);
  co_await rayoActivateDelay;
  if (rayoWarning != nullptr) rayoWarning->SetActive(false);
  if (rayoCollider != nullptr) rayoCollider->SetActive(true);
  if (engine::Trace::Enabled()) TraceEvent("boss_ray", {{"on", true}});
  StartCoroutine(DeactivateRayCoroutine());
}

engine::Coroutine TemplarioController::DeactivateRayCoroutine() {
  co_await rayoDeactivateDelay;
  if (rayoCollider != nullptr) rayoCollider->SetActive(false);
  if (engine::Trace::Enabled()) TraceEvent("boss_ray", {{"on", false}});
}
