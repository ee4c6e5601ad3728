/*
 * Measures the animator's current state and uses that length as the delay before game over is
 * reported and the object is switched off; with no animator found, nothing is scheduled.
 */
#include "game/core/ombrel_death.hpp"

#include "engine/anim/animator.hpp"
#include "game/core/game_manager.hpp"

void OmbrelDeath::Start() {
  animator = GetComponent<engine::Animator>();
  if (animator == nullptr) animator = GetComponentInChildren<engine::Animator>();
  if (animator == nullptr) return;
  ScheduleGameOver();
}

void OmbrelDeath::OnEnable() {
  // A pooled death object taken again; its first enabling is scheduled by Start.
  if (animator != nullptr) ScheduleGameOver();
}

void OmbrelDeath::ScheduleGameOver() {
  timeToAutoOff = animator->CurrentStateLength();
  Invoke([this] { GameOverManagement(); }, timeToAutoOff);
}

void OmbrelDeath::GameOverManagement() {
  // The object is switched off even when there is no manager to tell.
  if (GameManager* manager = GameManager::Instance()) manager->GameOver();
  GetObject().SetActive(false);
}
