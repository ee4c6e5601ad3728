#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"
#include "engine/template.hpp"
#include "engine/trace.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class Animator;
class Object;
}  // namespace engine
class OmbrelController;

// What every boss fight shares: a 34 s script in three parts, started on the controller's first
// frame and blind to the player, that announces attacks and, at the end, places the boss level's
// end object ahead of the player. Each boss fills in its pools, its own first part and what one
// attack does; the second and third parts and the end are the same for all of them.
class BossController : public engine::Component {
 public:
  // The smallest and largest number of traps in one attack of a part, both included.
  struct MinMaxValues {
    std::int32_t minValue = 1;
    std::int32_t maxValue = 1;
  };

  // Scene settings.
  engine::Object* screenRedEffect = nullptr;
  engine::Animator* bossAnimator = nullptr;
  Sound startSound;
  Sound soundStandardAnimation;
  // The scene's tuning of this boss's own attack delays, in seconds: from an attack's announcement
  // to its traps, and to the end of its effects. Unset, the boss keeps its own.
  std::optional<float> tunedAttackDelaySeconds;
  std::optional<float> tunedAttackEffectSeconds;

  // Found at creation.
  OmbrelController* ombrelController = nullptr;

  // Reusable waits, made on the first frame.
  engine::WaitForSeconds startLevelDelay;
  engine::WaitForSeconds stopBossEffectDelay;
  engine::WaitForSeconds spawnAfterEffectsDelay;
  engine::WaitForSeconds secondPartStartDelay;
  engine::WaitForSeconds thirdPartStartLevelDelay;
  engine::WaitForSeconds endLevelDelay;

  static constexpr const char* firstSkillAnimationName = "PrimarySkill";
  static constexpr const char* secondSkillAnimationName = "SecondarySkill";

  // 0, 1 or 2: the part of the fight now running. Only grows.
  std::int32_t currentLevelPart = 0;

  // The durations every boss shares.
  static constexpr float startLevelSeconds = 2;
  static constexpr float secondPartStartSeconds = 9;
  static constexpr float thirdPartStartSeconds = 13.5f;
  static constexpr float endLevelSeconds = 9.5f;
  // How far ahead of the player the end object is placed.
  static constexpr float endLevelWallDistance = 7.5f;

  void Awake() override;
  void Start() override;

  // A chance of `probability` percent: a whole number 0..99 below it.
  bool GetEventProbability(int probability);

 protected:
  void CheckForPlayer();
  virtual void CreatePoolForSkills() = 0;
  // The shared waits; a boss adds its own attack delays after calling this.
  virtual void DefineDelays();
  // The shared waits and a boss's two attack delays: announcement to end of effects, and
  // announcement to traps.
  void DefineAttackDelays(float stopBossEffectSeconds, float spawnAfterEffectsSeconds);
  // The boss's own first part: sets the part and launches its attacks and the second part.
  virtual void FirstPartOfLevel() = 0;
  // One attack, announced after `waitTime` seconds.
  virtual engine::Coroutine SetTrapsCoroutine(float waitTime) = 0;

  // The first part most bosses run: r drawn in [rMin, rMax], u in [2, uEnd - r]; an attack after
  // u - 1 s and, when `twoAttacks`, another r s later; then the second part.
  void RunFirstPart(float rMin, float rMax, float uEnd, bool twoAttacks);

  // Inverts the player's gravity for a while; public in the bosses that have this second skill.
  void ActivateSecondSkill();
  // An attack's announcement: the boss's attack bool on, its sound, the red overlay.
  void ShowBossEffects(const char* skillAnimationName, const Sound& skillSound);
  // After stopBossEffectDelay: both attack bools off and the red overlay off.
  engine::Coroutine StopBossEffectsCoroutine();

  // A whole number in the current part's range.
  int DrawForPart(const std::array<MinMaxValues, 3>& rangeByPart);
  // True with the current part's chance, in percent.
  bool GetPartProbability(const std::array<std::int32_t, 3>& probabilityByPart);

  engine::Coroutine StarLevelCoroutine();
  engine::Coroutine SecondPartOfLevelCoroutine();
  engine::Coroutine ThirdPartOfLevelCoroutine();
  engine::Coroutine SpawnEndLevelWallCoroutine();
  void SpawnLevelEndWall(float horizontalPositionToSpawn);

  void LaunchAttack(float waitTime);
  void PlaySound(const Sound& sound);
  void SetBossBool(const char* parameter, bool value);
  void SetRedEffect(bool shown);
  // Takes a clone of `prefab` from the scene's pools; null without a pool.
  engine::Object* TakeFromPool(const engine::Template* prefab, engine::Vec3 position);
  // A "boss_..." trace line with the part added, for bug reports and tests. Callers ask
  // engine::Trace::Enabled() first, so no fields are built while no trace is kept.
  void TraceEvent(const char* name, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) const;

  // The random draws, virtual so that a test can script them.
  // A real number in [min, max], both ends included.
  virtual float RandomRange(float min, float max);
  // A whole number from min to max, both ends included.
  virtual int RandomWhole(int min, int max);
};
