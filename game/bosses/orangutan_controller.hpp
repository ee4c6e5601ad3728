#pragma once

#include <array>
#include <vector>

#include "game/bosses/boss_controller.hpp"

// The Paris boss: throws rows of traps into a top or a bottom lane, and may repeat the row in the
// other lane where the first one ends.
class OrangutanController : public BossController {
 public:
  const engine::Template* mainSkillPrefabTop = nullptr;
  const engine::Template* mainSkillPrefabBottom = nullptr;
  engine::Object* mainSkillTopPosition = nullptr;
  engine::Object* mainSkillBottomPosition = nullptr;
  std::array<MinMaxValues, 3> trapsByPartOfLevel{};
  std::array<std::int32_t, 3> repeatProbabilityByPartOfLevel{};
  float distanceToSpwanNextBossSkill = 2.75f;
  Sound phase1Sound;
  Sound phase2Sound;
  Sound phase3Sound;
  // Entry n - 1 plays when a row of n traps is placed.
  std::vector<Sound> trapsSounds;

  engine::WaitForSeconds spawnRepeatTrapDelay;

  static constexpr int poolSizePerLane = 6;

  // Inverts the player's gravity for a while; the script never calls it.
  void ActivateSecondSkill();

  int GetNumberOfItems();
  bool GetRepeatTrapsProbability();
  engine::Vec3 GetPositionToSpawn(int randomPosition) const;
  const engine::Template* GetTrapPrefab(int randomPosition) const;
  const Sound& GetSkillSound() const;
  const char* GetSkillAnimationName() const { return firstSkillAnimationName; }

 protected:
  void CreatePoolForSkills() override;
  void DefineDelays() override;
  void FirstPartOfLevel() override;
  engine::Coroutine SetTrapsCoroutine(float waitTime) override;

 private:
  void ActivateBossEffects();
  engine::Coroutine SpawnTrapsCoroutine(int numberOfItems, bool repeatTrapsOn);
  engine::Coroutine StopBossEffectsCoroutine();
  void PositionateTrapsToSpawn(int numberOfItems, int randomPosition);
  void PositionateTrapsToRepeat(int numberOfItems, int randomPosition);
  engine::Coroutine GetItemFromPoolCoroutine(const engine::Template* prefab, engine::Vec3 position);
  engine::Coroutine PlaySoundForRepeatTrapsCoroutine(int numberOfItems);
  void PlaySoundForNumberOfItems(int items);
};
