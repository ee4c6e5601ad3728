#pragma once

#include <array>
#include <cstdint>

#include "game/bosses/boss_controller.hpp"

// A boss whose attack, by a chance per part, uses its second skill instead of its first: the
// other animator bool and the other sound. `Base` is the boss's trap family.
template <class Base>
class TwoSkillBoss : public Base {
 public:
  std::array<std::int32_t, 3> secondSkillProbabilityByPartOfLevel{};
  Sound firstSkillSound;
  Sound secondSkillSound;

  bool GetSecondSkillProbability() { return this->GetPartProbability(secondSkillProbabilityByPartOfLevel); }
  const Sound& GetSkillSound(bool secondSkillOn) const { return secondSkillOn ? secondSkillSound : firstSkillSound; }
  const char* GetSkillAnimationName(bool secondSkillOn) const {
    return secondSkillOn ? BossController::secondSkillAnimationName : BossController::firstSkillAnimationName;
  }

 protected:
  void ActivateBossEffects(bool secondSkillOn) {
    this->ShowBossEffects(GetSkillAnimationName(secondSkillOn), GetSkillSound(secondSkillOn));
  }
};
