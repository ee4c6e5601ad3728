#pragma once

#include "game/bosses/row_boss_controller.hpp"

// The London boss: rows of cogs in a top or a bottom lane, repeated in the other lane by chance,
// and by another chance a second skill that turns the player's gravity upside down.
class AutomataController : public RowBossController {
 public:
  std::array<std::int32_t, 3> secondSkillProbabilityByPartOfLevel{};
  Sound firstSkillSound;
  Sound secondSkillSound;

  // Cogs are wider than the Orangutan's traps.
  AutomataController() { distanceToSpwanNextBossSkill = 5; }

  using BossController::ActivateSecondSkill;

  bool GetSecondSkillProbability() { return GetPartProbability(secondSkillProbabilityByPartOfLevel); }
  const Sound& GetSkillSound(bool secondSkillOn) const { return secondSkillOn ? secondSkillSound : firstSkillSound; }
  const char* GetSkillAnimationName(bool secondSkillOn) const {
    return secondSkillOn ? secondSkillAnimationName : firstSkillAnimationName;
  }

 protected:
  void DefineDelays() override;
  void FirstPartOfLevel() override;
  engine::Coroutine SetTrapsCoroutine(float waitTime) override;

 private:
  void ActivateBossEffects(bool secondSkillOn) {
    ShowBossEffects(GetSkillAnimationName(secondSkillOn), GetSkillSound(secondSkillOn));
  }
  engine::Coroutine SpawnTrapsCoroutine(int numberOfItems, bool repeatTrapsOn, bool secondSkillOn);
};
