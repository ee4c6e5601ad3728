#pragma once

#include <array>

#include "game/bosses/boss_controller.hpp"

// What the two spike-throwing bosses share: three lanes (0 top, 1 middle, 2 bottom), each with
// its spike template, its point and its warning object, and one spike per lane an attack uses;
// a repeated attack uses a second, different lane.
class PuasBossController : public BossController {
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
  Sound firstSkillSound;
  Sound secondSkillSound;
  std::array<std::int32_t, 3> repeatProbabilityByPartOfLevel{};
  std::array<std::int32_t, 3> secondSkillProbabilityByPartOfLevel{};

  static constexpr int poolSizePerLane = 6;

  // One of the two other lanes, each with chance one half.
  int GetRandomPositionToRepeat(int randomPosition);
  engine::Vec3 GetPositionToSpawn(int randomPosition) const;
  const engine::Template* GetTrapPrefab(int randomPosition) const;
  engine::Object* GetPuasEffectPrefab(int randomPosition) const;
  bool GetRepeatTrapsProbability() { return GetPartProbability(repeatProbabilityByPartOfLevel); }
  bool GetSecondSkillProbability() { return GetPartProbability(secondSkillProbabilityByPartOfLevel); }
  const Sound& GetSkillSound(bool secondSkillOn) const { return secondSkillOn ? secondSkillSound : firstSkillSound; }
  const char* GetSkillAnimationName(bool secondSkillOn) const {
    return secondSkillOn ? secondSkillAnimationName : firstSkillAnimationName;
  }

 protected:
  void CreatePoolForSkills() override;
  engine::Coroutine SetTrapsCoroutine(float waitTime) override;
  // What follows the announcement: the lanes, their warnings and the spikes.
  virtual engine::Coroutine SpawnTrapsCoroutine(bool repeatTrapsOn, bool secondSkillOn) = 0;

  void ActivateBossEffects(bool secondSkillOn) {
    ShowBossEffects(GetSkillAnimationName(secondSkillOn), GetSkillSound(secondSkillOn));
  }
  void ShowPuasEffect(int randomPosition);
  void PositionateTrapsToSpawn(int randomPosition);
  void PositionateTrapsToRepeat(int randomPositionToRepeat);
};
