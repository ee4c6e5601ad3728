#pragma once

#include <array>
#include <vector>

#include "game/bosses/boss_controller.hpp"

// The London boss: rows of cogs in a top or a bottom lane, repeated in the other lane by chance,
// and by another chance a second skill that turns the player's gravity upside down.
class AutomataController : public BossController {
 public:
  const engine::Template* mainSkillPrefabTop = nullptr;
  const engine::Template* mainSkillPrefabBottom = nullptr;
  engine::Object* mainSkillTopPosition = nullptr;
  engine::Object* mainSkillBottomPosition = nullptr;
  std::array<MinMaxValues, 3> trapsByPartOfLevel{};
  std::array<std::int32_t, 3> repeatProbabilityByPartOfLevel{};
  std::array<std::int32_t, 3> secondSkillProbabilityByPartOfLevel{};
  float distanceToSpwanNextBossSkill = 5;
  // Entry n - 1 plays when a row of n traps is placed.
  std::vector<Sound> trapsSounds;
  Sound firstSkillSound;
  Sound secondSkillSound;

  engine::WaitForSeconds spawnRepeatTrapDelay;

  static constexpr int poolSizePerLane = 6;

  void ActivateSecondSkill();

  int GetNumberOfItems();
  bool GetRepeatTrapsProbability();
  bool GetSecondSkillProbability();
  engine::Vec3 GetPositionToSpawn(int randomPosition) const;
  const engine::Template* GetTrapPrefab(int randomPosition) const;
  const Sound& GetSkillSound(bool secondSkillOn) const { return secondSkillOn ? secondSkillSound : firstSkillSound; }
  const char* GetSkillAnimationName(bool secondSkillOn) const {
    return secondSkillOn ? secondSkillAnimationName : firstSkillAnimationName;
  }

 protected:
  void CreatePoolForSkills() override;
  void DefineDelays() override;
  void FirstPartOfLevel() override;
  engine::Coroutine SetTrapsCoroutine(float waitTime) override;

 private:
  void ActivateBossEffects(bool secondSkillOn);
  engine::Coroutine SpawnTrapsCoroutine(int numberOfItems, bool repeatTrapsOn, bool secondSkillOn);
  engine::Coroutine StopBossEffectsCoroutine();
  void PositionateTrapsToSpawn(int numberOfItems, int randomPosition);
  void PositionateTrapsToRepeat(int numberOfItems, int randomPosition);
  engine::Coroutine GetItemFromPoolCoroutine(const engine::Template* prefab, engine::Vec3 position);
  void PlaySoundForNumberOfItems(int items);
};
