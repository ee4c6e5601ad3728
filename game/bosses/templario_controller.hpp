#pragma once

#include "game/bosses/puas_boss_controller.hpp"

// The Castle boss: spikes into one of three lanes, warned of in every part, a second lane by
// chance, and by another chance a ray across the view that comes on with the spikes.
class TemplarioController : public PuasBossController {
 public:
  // The ray: a fixed scene object, active only while the ray is on.
  engine::Object* rayoCollider = nullptr;
  // Where the ray will run, shown from the attack's announcement until the ray comes on, so a
  // player sees the band to leave in time; may be unset.
  engine::Object* rayoWarning = nullptr;

  engine::WaitForSeconds rayoActivateDelay;
  engine::WaitForSeconds rayoDeactivateDelay;

 protected:
  void DefineDelays() override;
  void FirstPartOfLevel() override;
  engine::Coroutine SpawnTrapsCoroutine(bool repeatTrapsOn, bool secondSkillOn) override;

 private:
  // The lane is handed over and not used: the ray is always the same object at the same place.
  engine::Coroutine ActivateRayEffectCoroutine(int randomPositionForPuas);
  engine::Coroutine DeactivateRayCoroutine();
};
