#pragma once

#include "game/bosses/puas_boss_controller.hpp"

// The Sea boss: single spikes into one of three lanes, a second lane by chance, and by another
// chance the player's gravity turned upside down. Its first part has one attack, which sends no
// spike into the drawn lane and warns of none.
class AnnabelController : public PuasBossController {
 public:
  using BossController::ActivateSecondSkill;

 protected:
  void DefineDelays() override;
  void FirstPartOfLevel() override;
  engine::Coroutine SpawnTrapsCoroutine(bool repeatTrapsOn, bool secondSkillOn) override;
};
