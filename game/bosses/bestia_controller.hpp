#pragma once

#include <array>
#include <optional>
#include <vector>

#include "game/bosses/boss_controller.hpp"

// The Maelstrom boss: scatters stains over six fixed points, each point at most once per attack,
// with one of two screams.
class BestiaController : public BossController {
 public:
  // Declared with the boss; the attack numbers its points by the order of the fields below.
  enum class ManchasPosition { Middle = 0, Top = 1, Bottom = 2, Top2 = 3, Bottom2 = 4, Middle2 = 5, None = 6 };

  const engine::Template* manchasPrefab = nullptr;
  engine::Object* manchasTopPosition = nullptr;
  engine::Object* manchasTop2Position = nullptr;
  engine::Object* manchasMiddlePosition = nullptr;
  engine::Object* manchasMiddle2Position = nullptr;
  engine::Object* manchasBottomPosition = nullptr;
  engine::Object* manchasBottom2Position = nullptr;
  std::array<Sound, 2> soundsScream{};
  // Entry 0 for one stain, 1 for two, 2 for three or more.
  std::array<Sound, 3> manchasSounds{};
  std::array<MinMaxValues, 3> trapsByPartOfLevel{};
  // The points not yet used by the attack being placed.
  std::vector<std::int32_t> freePositionsToSpawn;

  static constexpr int pointCount = 6;
  static constexpr int poolSize = 12;

  // The script never calls it.
  using BossController::ActivateSecondSkill;

  const Sound& GetSkillSound();
  int GetNumberOfItems() { return DrawForPart(trapsByPartOfLevel); }
  // The place of a point not used yet by this attack, taken off the free list; none when every
  // point is used.
  std::optional<engine::Vec3> GetPositionToSpawn();

  void Awake() override;

 protected:
  void CreatePoolForSkills() override;
  void DefineDelays() override;
  void FirstPartOfLevel() override;
  engine::Coroutine SetTrapsCoroutine(float waitTime) override;

 private:
  void ActivateBossEffects() { ShowBossEffects(firstSkillAnimationName, GetSkillSound()); }
  engine::Coroutine SpawnTrapsCoroutine(int numberOfItems);
  void PositionateTrapsToSpawn(int numberOfItems);
  void PlaySoundForNumberOfItems(int items);
  // The entry of manchasSounds for a count of stains (1 and up).
  static int SoundIndexFor(int items);
  engine::Object* Point(int number) const;
};
