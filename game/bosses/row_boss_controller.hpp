#pragma once

#include <array>
#include <vector>

#include "game/bosses/boss_controller.hpp"

// What the two row-throwing bosses share: a top and a bottom lane, each with its trap template
// and its point; an attack places a row of traps in one lane and may repeat it in the other lane,
// where the first row ends.
class RowBossController : public BossController {
 public:
  const engine::Template* mainSkillPrefabTop = nullptr;
  const engine::Template* mainSkillPrefabBottom = nullptr;
  engine::Object* mainSkillTopPosition = nullptr;
  engine::Object* mainSkillBottomPosition = nullptr;
  std::array<MinMaxValues, 3> trapsByPartOfLevel{};
  std::array<std::int32_t, 3> repeatProbabilityByPartOfLevel{};
  float distanceToSpwanNextBossSkill = 2.75f;
  // Entry n - 1 plays when a row of n traps is placed.
  std::vector<Sound> trapsSounds;

  engine::WaitForSeconds spawnRepeatTrapDelay;

  static constexpr int poolSizePerLane = 6;

  int GetNumberOfItems() { return DrawForPart(trapsByPartOfLevel); }
  bool GetRepeatTrapsProbability() { return GetPartProbability(repeatProbabilityByPartOfLevel); }
  engine::Vec3 GetPositionToSpawn(int randomPosition) const;
  const engine::Template* GetTrapPrefab(int randomPosition) const;

 protected:
  void CreatePoolForSkills() override;

  void PositionateTrapsToSpawn(int numberOfItems, int randomPosition);
  void PositionateTrapsToRepeat(int numberOfItems, int randomPosition);
  engine::Coroutine GetItemFromPoolCoroutine(const engine::Template* prefab, engine::Vec3 position);
  void PlaySoundForNumberOfItems(int items);
};
