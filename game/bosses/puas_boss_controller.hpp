#pragma once

#include <array>

#include "game/bosses/boss_controller.hpp"
#include "game/bosses/two_skill_boss.hpp"

// What the two spike-throwing bosses share: three lanes (0 top, 1 middle, 2 bottom), each with
// its spike template, its point and its warning object, and one spike per lane an attack uses;
// a repeated attack uses a second, different lane.
class PuasBossController : public TwoSkillBoss<BossController> {
 public:
  const engine::Template* puasTopPrefab = nullptr;
  const engine::Template* puasMiddlePrefab = nullptr;
  const engine::Template* puasBottomPrefab = nullptr;
  engine::Object* puasTopPosition = nullptr;
  engine::Object* puasMiddlePosition = nullptr;
  engine::Object* puasBottomPosition = nullptr;
  // The lane warnings switch themselves off; the controller only switches them on.
  engine::Object* puasTopScreenEfect = nullptr;
  engine::Object* puasMiddleScreenEfect = nullptr;
  engine::Object* puasBottomScreenEfect = nullptr;
  std::array<std::int32_t, 3> repeatProbabilityByPartOfLevel{};

  static constexpr int poolSizePerLane = 6;

  // One of the two other lanes, each with chance one half.
  int GetRandomPositionToRepeat(int randomPosition);
  engine::Vec3 GetPositionToSpawn(int randomPosition) const;
  const engine::Template* GetTrapPrefab(int randomPosition) const;
  engine::Object* GetPuasEffectPrefab(int randomPosition) const;
  bool GetRepeatTrapsProbability() { return GetPartProbability(repeatProbabilityByPartOfLevel); }

 protected:
  void CreatePoolForSkills() override;
  engine::Coroutine SetTrapsCoroutine(float waitTime) override;
  // What follows the announcement: the lanes, their warnings and the spikes.
  virtual engine::Coroutine SpawnTrapsCoroutine(bool repeatTrapsOn, bool secondSkillOn) = 0;

  void ShowPuasEffect(int randomPosition);
  void PositionateTrapsToSpawn(int randomPosition);
  void PositionateTrapsToRepeat(int randomPositionToRepeat);
};
