#pragma once

#include "game/bosses/row_boss_controller.hpp"

// The Paris boss: throws rows of traps into a top or a bottom lane, and may repeat the row in the
// other lane where the first one ends.
class OrangutanController : public RowBossController {
 public:
  Sound phase1Sound;
  Sound phase2Sound;
  Sound phase3Sound;

  // The script never calls it.
  using BossController::ActivateSecondSkill;

  const Sound& GetSkillSound() const;
  const char* GetSkillAnimationName() const { return firstSkillAnimationName; }

 protected:
  void DefineDelays() override;
  void FirstPartOfLevel() override;
  engine::Coroutine SetTrapsCoroutine(float waitTime) override;

 private:
  void ActivateBossEffects() { ShowBossEffects(GetSkillAnimationName(), GetSkillSound()); }
  engine::Coroutine SpawnTrapsCoroutine(int numberOfItems, bool repeatTrapsOn);
  engine::Coroutine PlaySoundForRepeatTrapsCoroutine(int numberOfItems);
};
