/*
 * Runs a fight as a chain of timed coroutines: Start begins the countdown, RunFirstPart starts the
 * second part, that starts the third, and the third starts the wait for the end object. Each part
 * draws its times at once and launches every attack as its own coroutine, so attacks can overlap.
 * They share currentLevelPart, which picks the ranges and chances when an attack makes its draws.
 * A missing animator, overlay, sound manager or pool manager is passed over, and the script goes
 * on.
 */
#include "game/bosses/boss_controller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/find.hpp"
#include "engine/random.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/level/items_pool_manager_for_bosses.hpp"
#include "game/level/pool_manager.hpp"

void BossController::Awake() { ombrelController = engine::Find::ObjectOfType<OmbrelController>(); }

void BossController::Start() {
  CheckForPlayer();
  CreatePoolForSkills();
  // Must come before the script starts, since its coroutines await the delays made here.
  DefineDelays();
  // The clock starts now, not at the end of the countdown: the script never asks whether play runs.
  StartCoroutine(StarLevelCoroutine());
  PlaySound(startSound);
  if (engine::Trace::Enabled()) TraceEvent("boss_start");
}

void BossController::CheckForPlayer() {
  // A scene without the player is malformed; the script below still runs, so it shows.
  if (ombrelController == nullptr) SetEnabled(false);
}

void BossController::DefineDelays() {
  startLevelDelay = engine::WaitForSeconds(startLevelSeconds);
  secondPartStartDelay = engine::WaitForSeconds(secondPartStartSeconds);
  thirdPartStartLevelDelay = engine::WaitForSeconds(thirdPartStartSeconds);
  endLevelDelay = engine::WaitForSeconds(endLevelSeconds);
}

void BossController::DefineAttackDelays(float stopBossEffectSeconds, float spawnAfterEffectsSeconds) {
  // Named with its class on purpose: a boss's DefineDelays override calls this method, so a
  // virtual call would come back to it without end.
  BossController::DefineDelays();
  // A tuned value of 0 still counts as set; only an unset one falls back to the boss's own.
  stopBossEffectDelay = engine::WaitForSeconds(tunedAttackEffectSeconds.value_or(stopBossEffectSeconds));
  spawnAfterEffectsDelay = engine::WaitForSeconds(tunedAttackDelaySeconds.value_or(spawnAfterEffectsSeconds));
}

engine::Coroutine BossController::StarLevelCoroutine() {
  co_await startLevelDelay;
  PlaySound(soundStandardAnimation);
  if (engine::Trace::Enabled()) TraceEvent("boss_part");
  FirstPartOfLevel();
}

engine::Coroutine BossController::SecondPartOfLevelCoroutine() {
  co_await secondPartStartDelay;
  currentLevelPart = 1;
  if (engine::Trace::Enabled()) TraceEvent("boss_part");
  // Started before the attacks so that its 13.5 s run from the start of this part. The third part
  // thus begins 2 + 9 + 13.5 = 24.5 s into the script, and the end object follows 9.5 s later, at
  // 34 s.
  StartCoroutine(ThirdPartOfLevelCoroutine());
  const float r = RandomRange(3, 5);
  // Taking r off the upper end keeps r + u within 13.5, so the second attack waits at most 12.5 s
  // and starts before the third part.
  const float u = RandomRange(1, 13.5f - r);
  LaunchAttack(u - 1);
  LaunchAttack(r + u - 1);
  // A third attack comes only if it fits too. With r = 3 and u = 4 the sum is 10, giving attacks
  // after 3, 6 and 9 s; with r = 5 and u = 4 it is 14, and only two come.
  if (2 * r + u < 13.5f) LaunchAttack(2 * r + u - 1);
}

engine::Coroutine BossController::ThirdPartOfLevelCoroutine() {
  co_await thirdPartStartLevelDelay;
  StartCoroutine(SpawnEndLevelWallCoroutine());
  currentLevelPart = 2;
  if (engine::Trace::Enabled()) TraceEvent("boss_part");
  const float r = RandomRange(2, 4);
  const float u = RandomRange(1, 7.5f - r);
  LaunchAttack(u - 1);
  // With r = 3 and u = 3 the attacks come after 2 and 5 s; with u = 4 the sum is 7 and only the
  // first comes. The limit leaves time for the last traps before the end object.
  if (r + u < 6.55f) LaunchAttack(r + u - 1);
}

engine::Coroutine BossController::SpawnEndLevelWallCoroutine() {
  co_await endLevelDelay;
  // Placed ahead of wherever the player is by now; a dead player left its last place.
  float x = GetTransform().Position().x;
  if (ombrelController != nullptr) x = ombrelController->GetTransform().Position().x;
  SpawnLevelEndWall(x + endLevelWallDistance);
}

void BossController::SpawnLevelEndWall(float horizontalPositionToSpawn) {
  const ItemsPoolManagerForBosses* items = ItemsPoolManagerForBosses::Instance();
  if (items == nullptr) return;
  TakeFromPool(items->levelEndWallPrefab, {horizontalPositionToSpawn, 0, 0});
  if (engine::Trace::Enabled()) TraceEvent("boss_end_wall", {{"x", horizontalPositionToSpawn}});
}

void BossController::RunFirstPart(float rMin, float rMax, float uEnd, bool twoAttacks) {
  currentLevelPart = 0;
  const float r = RandomRange(rMin, rMax);
  // The callers' numbers must keep uEnd - rMax at 2 or more, or the range would turn over. With 4,
  // 7 and 9, the largest r leaves exactly 2 for u.
  const float u = RandomRange(2, uEnd - r);
  LaunchAttack(u - 1);
  if (twoAttacks) LaunchAttack(r + u - 1);
  StartCoroutine(SecondPartOfLevelCoroutine());
}

void BossController::LaunchAttack(float waitTime) { StartCoroutine(SetTrapsCoroutine(waitTime)); }

void BossController::ActivateSecondSkill() {
  // The player ignores a second inversion while one runs.
  if (ombrelController != nullptr) ombrelController->ActivateInvertedSpeed();
}

void BossController::ShowBossEffects(const char* skillAnimationName, const Sound& skillSound) {
  SetBossBool(skillAnimationName, true);
  PlaySound(skillSound);
  SetRedEffect(true);
}

engine::Coroutine BossController::StopBossEffectsCoroutine() {
  co_await stopBossEffectDelay;
  // Bosses with one attack bool never set the second; clearing it costs them nothing.
  SetBossBool(firstSkillAnimationName, false);
  SetBossBool(secondSkillAnimationName, false);
  SetRedEffect(false);
}

int BossController::DrawForPart(const std::array<MinMaxValues, 3>& rangeByPart) {
  // The part is used directly as an index, so it must stay within 0 to 2.
  const MinMaxValues& range = rangeByPart[static_cast<size_t>(currentLevelPart)];
  return RandomWhole(range.minValue, range.maxValue);
}

bool BossController::GetPartProbability(const std::array<std::int32_t, 3>& probabilityByPart) {
  return GetEventProbability(probabilityByPart[static_cast<size_t>(currentLevelPart)]);
}

// At 30 the draws 0 to 29 succeed; 0 never does and 100 always does.
bool BossController::GetEventProbability(int probability) { return RandomWhole(0, 99) < probability; }

void BossController::PlaySound(const Sound& sound) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayFxSound(sound);
}

void BossController::SetBossBool(const char* parameter, bool value) {
  if (bossAnimator != nullptr) bossAnimator->SetBool(parameter, value);
}

void BossController::SetRedEffect(bool shown) {
  if (screenRedEffect != nullptr) screenRedEffect->SetActive(shown);
}

engine::Object* BossController::TakeFromPool(const engine::Template* prefab, engine::Vec3 position) {
  PoolManager* pools = PoolManager::Instance();
  return pools != nullptr ? pools->GetObjectFromPool(prefab, position) : nullptr;
}

void BossController::TraceEvent(const char* name, nlohmann::ordered_json fields) const {
  if (!engine::Trace::Enabled()) return;
  fields["part"] = currentLevelPart;
  engine::Trace::Event(name, fields);
}

float BossController::RandomRange(float min, float max) { return engine::Random::Range(min, max); }

// The engine's whole-number range leaves out its upper end, hence the 1 added: RandomWhole(0, 2)
// can give 0, 1 or 2.
int BossController::RandomWhole(int min, int max) { return engine::Random::Range(min, max + 1); }
