#include "game/level/auto_off_item.hpp"

#include "engine/anim/animator.hpp"

void AutoOffItem::Start() {
  animator = GetComponentInChildren<engine::Animator>();
  if (animator != nullptr) ScheduleAutoOff();
}

// The first activation comes before Start, which schedules it; every later one schedules here.
void AutoOffItem::OnEnable() {
  if (animator != nullptr) ScheduleAutoOff();
}

void AutoOffItem::ScheduleAutoOff() {
  // A switch-off left over from an earlier activation would cut this one short.
  CancelInvoke();
  timeToAutoOff = animator->CurrentStateLength();
  Invoke([this] { AutoOff(); }, timeToAutoOff);
}

void AutoOffItem::AutoOff() { GetObject().SetActive(false); }
