#pragma once

#include "game/bosses/row_boss_controller.hpp"
#include "game/bosses/two_skill_boss.hpp"

// The London boss: rows of cogs in a top or a bottom lane, repeated in the other lane by chance,
// and by another chance a second skill that turns the player's gravity upside down.
class AutomataController : public TwoSkillBoss<RowBossController> {
 public:
  // Cogs are wider than the Orangutan's traps.
  AutomataController() { distanceToSpwanNextBossSkill = 5; }

  using BossController::ActivateSecondSkill;

 protected:
  void DefineDelays() override;
  void FirstPartOfLevel() override;
  engine::Coroutine SetTrapsCoroutine(float waitTime) override;

 private:
  engine::Coroutine SpawnTrapsCoroutine(int numberOfItems, bool repeatTrapsOn, bool secondSkillOn);
};
