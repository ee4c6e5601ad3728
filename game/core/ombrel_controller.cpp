/*
 * Flies the player figure and applies what it touches. Update turns the held pointer into
 * isMovingUp, and FixedUpdate turns that flag, together with the inverted-gravity flag, into
 * gravity, force and a clamped velocity. Contact handlers sort objects by tag into pickups,
 * effects and deaths. The effects only change shared flags and playerSpeed, which the next physics
 * step reads, and the timed ones undo their change after a wait. Start must run before any effect,
 * because it records the default speed and gravity they return to.
 */
#include "game/core/ombrel_controller.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/input.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/collision_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/render/world_text.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/crash_feedback.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_tags.hpp"
#include "game/level/items_pool_manager.hpp"
#include "game/level/items_pool_manager_for_bosses.hpp"
#include "game/level/pool_manager.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/words/word_manager.hpp"

namespace {

// A scene without a GameManager counts as inactive, so the figure then ignores input, physics
// steps and new contacts.
bool GameIsActive() {
  const GameManager* manager = GameManager::Instance();
  return manager != nullptr && manager->IsGameActive();
}

void Show(engine::Object* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

void OmbrelController::Awake() {
  myRigidbody = GetComponent<engine::RigidBody2D>();
  ombrelAudioSource = GetComponent<engine::AudioSource>();
  cameraController = engine::Find::ObjectOfType<CameraController>();
}

void OmbrelController::Start() {
  // Taken before any effect can alter playerSpeed, so the effects have a fixed value to return to.
  defaultSpeed = playerSpeed;
  playerUpForceVector = {0, playerUpForce};
  playerInvertedSpeedVector = {0, -playerUpForce};
  laudanoDelay = engine::WaitForSeconds(laudanoEffectLength);
  inkDelay = engine::WaitForSeconds(inkEffectLength);
  invertedGravityDelay = engine::WaitForSeconds(invertedGravityLength);
  // One step serves both boost and slow-down: at a speed of 4 it is 0.6, giving 4.6 boosted and
  // 3.4 slowed.
  percentSpeedToIncreaseAndReduce = 0.15f * playerSpeed;
  if (myRigidbody != nullptr) {
    // Must be read before the scale is zeroed below, or the figure would never fall once play
    // starts.
    defaultGravityScale = myRigidbody->GravityScale();
    // Hangs still until the countdown ends.
    myRigidbody->SetGravityScale(0);
  }
}

engine::AudioClipPtr OmbrelController::NextUpSoundTake() {
  // Take 0 is `ombrelUpSound`. With four takes, a fixed walk skips about among them with no take
  // twice running (its end meets its start the same way); fewer go round in turn. Either way the
  // game's random draws are left alone, so a seeded run plays the same.
  static constexpr std::size_t kWalk[] = {0, 2, 1, 3, 2, 0, 3, 1};
  // Three extra clips make n 4 and select the walk, where turn 1 gives take 2, which is
  // ombrelUpSoundTakes[1]. With two extras the turns run 0, 1, 2, 0, and with none every turn
  // gives ombrelUpSound.
  const std::size_t n = 1 + ombrelUpSoundTakes.size();
  const std::size_t turn = upSoundTurn++;
  const std::size_t take = n == 4 ? kWalk[turn % std::size(kWalk)] : turn % n;
  return take == 0 ? ombrelUpSound : ombrelUpSoundTakes[take - 1];
}

void OmbrelController::Update() {
  // While time is stopped, isMovingUp keeps its last value instead of following the pointer.
  if (!GameIsActive() || engine::Time::TimeScale() == 0) return;
  if (engine::Input::PrimaryHeld()) {
    isMovingUp = true;
    const double now = engine::Time::GameTime();
    // The interval is checked throughout the hold, not just at the press. If a sound began at 10.0
    // and the pointer is pressed again at 10.5 and kept down, the next one starts at about 10.9,
    // provided the source has gone quiet. A slowed figure rises silently.
    if (ombrelAudioSource != nullptr && !ombrelAudioSource->IsPlaying() && !isSpeedReduced && !upSoundPlayedThisHold &&
        now - upSoundStartedAt >= ombrelUpInterval) {
      ombrelAudioSource->SetClip(NextUpSoundTake());
      ombrelAudioSource->SetVolume(ombrelUpVolume);
      ombrelAudioSource->Play();
      upSoundPlayedThisHold = true;
      upSoundStartedAt = now;
    }
  } else {
    isMovingUp = false;
    upSoundPlayedThisHold = false;
  }
}

void OmbrelController::FixedUpdate() {
  if (!GameIsActive() || myRigidbody == nullptr) return;
  if (!gravityStarted) {
    myRigidbody->SetGravityScale(defaultGravityScale);
    gravityStarted = true;
  }

  if (isMovingUp) {
    myRigidbody->SetGravityScale(0);
    myRigidbody->AddForce(playerUpForceVector);
    if (isInvertedSpeedActive) {
      // The two forces cancel: under inverted gravity holding the screen means falling.
      myRigidbody->SetGravityScale(defaultGravityScale);
      myRigidbody->AddForce(playerInvertedSpeedVector);
    }
  } else {
    // With the pointer released, inverted gravity pulls the figure up, the mirror of the held case
    // above.
    myRigidbody->SetGravityScale(isInvertedSpeedActive ? -defaultGravityScale : defaultGravityScale);
  }

  // True when exactly one flag is set: held under normal gravity, or released under inverted
  // gravity. The animators thus show the real direction, while the smoke below follows the hold
  // alone.
  const bool drivenUp = isMovingUp != isInvertedSpeedActive;
  if (ombrelContentAnimator != nullptr) ombrelContentAnimator->SetBool("Up", drivenUp);
  if (ombrelAnimator != nullptr) ombrelAnimator->SetBool("Up", drivenUp);
  if (featherSmoke != nullptr && featherSmoke->ActiveSelf() != isMovingUp) featherSmoke->SetActive(isMovingUp);

  // The horizontal speed is overwritten on each step, so a change to playerSpeed takes hold at the
  // next one and collisions cannot slow the figure for long. The vertical speed is kept within its
  // limits: with the defaults, 7 becomes 5.
  engine::Vec2 velocity{playerSpeed, myRigidbody->Velocity().y};
  if (velocity.y > maxVerticalSpeed) velocity.y = maxVerticalSpeed;
  if (velocity.y < minVerticalSpeed) velocity.y = minVerticalSpeed;
  myRigidbody->SetVelocity(velocity);
}

void OmbrelController::OnTriggerEnter(engine::Collider2D& other) {
  if (!GameIsActive()) return;
  const engine::Object& otherObject = other.GetObject();
  PlayerStatsManager* stats = nullptr;
  if (otherObject.CompareTag(GameTags::Laudano) || otherObject.CompareTag(GameTags::InkBottle) || otherObject.CompareTag(GameTags::Fish)) {
    stats = PlayerStatsManager::Instance();
  }
  if (otherObject.CompareTag(GameTags::Laudano)) {
    // A pickup taken while its effect is running does not restart or lengthen the effect, but it
    // is still counted in the statistics.
    ActivateLaudano();
    if (stats != nullptr) stats->CollectLaudano();
  }
  if (otherObject.CompareTag(GameTags::InkBottle)) {
    ActivateIncreasedSpeed();
    if (stats != nullptr) stats->CollectInk();
  }
  if (otherObject.CompareTag(GameTags::ToxicBubble)) ActivateInvertedSpeed();
  if (otherObject.CompareTag(GameTags::SpeedReducer)) ActivateReducedSpeed();
  if (otherObject.CompareTag(GameTags::Fish) && stats != nullptr) stats->CollectFishInCurrentChapter();
  if (otherObject.CompareTag(GameTags::Mine) || otherObject.CompareTag(GameTags::RedDead) ||
      otherObject.CompareTag(GameTags::BossTrap)) {
    DeathOmbrel(other.GetObject());
  }
}

// Has no GameIsActive test, unlike the enter handlers, so leaving a reducer ends the slow-down
// even after play has stopped.
void OmbrelController::OnTriggerExit(engine::Collider2D& other) {
  if (other.GetObject().CompareTag(GameTags::SpeedReducer)) DeactivateReducedSpeed();
}

void OmbrelController::OnCollisionEnter(engine::Collision2D& collision) {
  if (!GameIsActive()) return;
  if (collision.GetObject().CompareTag(GameTags::Building)) DeathOmbrel(collision.GetObject());
}

void OmbrelController::ActivateLaudano() {
  GameManager* manager = GameManager::Instance();
  if (manager != nullptr && !manager->IsLaudanoActive()) StartCoroutine(ActivateLaudanoCoroutine());
}

engine::Coroutine OmbrelController::ActivateLaudanoCoroutine() {
  // The flag is raised before the wait because ActivateLaudano tests it to keep a second run from
  // starting. The manager is looked up again after the wait instead of holding a pointer across
  // it.
  if (GameManager* manager = GameManager::Instance()) manager->SetIsLaudanoActive(true);
  Show(greenLaudano, true);
  ColourLetters(true);
  co_await laudanoDelay;
  if (GameManager* manager = GameManager::Instance()) manager->SetIsLaudanoActive(false);
  Show(greenLaudano, false);
  ColourLetters(false);
}

void OmbrelController::ColourLetters(bool laudano) {
  // Stays null when the effect ends or no WordManager exists, and null makes the loop below give
  // each letter the plain colour.
  const WordManager* words = laudano ? WordManager::Instance() : nullptr;
  // Walks the objects in place: asking for every tagged object would build a list.
  for (const auto& object : engine::Engine::Current().Objects()) {
    if (object->IsDestroyed() || !object->CompareTag(GameTags::Letter) || !object->ActiveInHierarchy()) continue;
    auto* text = object->GetComponentInChildren<engine::WorldText>();
    if (text == nullptr) continue;
    text->SetColor(words != nullptr ? words->GetLetterColor(text->Text()) : WordManager::otherLetterColor);
  }
}

void OmbrelController::ActivateIncreasedSpeed() {
  if (!isSpeedIncreased) StartCoroutine(ActivateIncreasedSpeedCoroutine());
}

engine::Coroutine OmbrelController::ActivateIncreasedSpeedCoroutine() {
  isSpeedIncreased = true;
  if (ombrelAnimator != nullptr) ombrelAnimator->SetTrigger("Boost");
  if (cameraController != nullptr) cameraController->IncreaseSpeedCamera();
  // Adds to the current speed, so ink taken inside a reducer gives 3.4 + 0.6 = 4; leaving the
  // reducer during the boost then raises it to 4.6.
  playerSpeed += percentSpeedToIncreaseAndReduce;
  co_await inkDelay;
  isSpeedIncreased = false;
  if (cameraController != nullptr) cameraController->ResetSpeedCamera();
  playerSpeed = defaultSpeed;
}

void OmbrelController::ActivateInvertedSpeed() {
  if (!isInvertedSpeedActive) StartCoroutine(ActivateInvertedSpeedCoroutine());
}

engine::Coroutine OmbrelController::ActivateInvertedSpeedCoroutine() {
  isInvertedSpeedActive = true;
  Show(dizzyHead, true);
  Show(dizzyCanvas, true);
  // Acts at once, but FixedUpdate chooses the sign again on each active step, so
  // isInvertedSpeedActive is what keeps gravity inverted.
  if (myRigidbody != nullptr) myRigidbody->SetGravityScale(-defaultGravityScale);
  co_await invertedGravityDelay;
  isInvertedSpeedActive = false;
  Show(dizzyHead, false);
  Show(dizzyCanvas, false);
  if (myRigidbody != nullptr) myRigidbody->SetGravityScale(defaultGravityScale);
}

// Has no timer: the slow-down lasts until OnTriggerExit. When a boost blocks it here,
// isSpeedReduced stays false and the matching exit does nothing.
void OmbrelController::ActivateReducedSpeed() {
  // A running boost protects from slowing down.
  if (isSpeedReduced || isSpeedIncreased) return;
  if (ombrelAnimator != nullptr) ombrelAnimator->SetBool("LowSpeed", true);
  isSpeedReduced = true;
  if (cameraController != nullptr) cameraController->ReduceSpeedCamera();
  playerSpeed -= percentSpeedToIncreaseAndReduce;
}

void OmbrelController::DeactivateReducedSpeed() {
  if (!isSpeedReduced) return;
  if (ombrelAnimator != nullptr) ombrelAnimator->SetBool("LowSpeed", false);
  isSpeedReduced = false;
  // Reached when ink was taken inside the reducer. The boost is still running, so the speed and
  // camera go to their boosted state, not the default.
  if (isSpeedIncreased) {
    playerSpeed = defaultSpeed + percentSpeedToIncreaseAndReduce;
    if (cameraController != nullptr) cameraController->IncreaseSpeedCamera();
  } else {
    playerSpeed = defaultSpeed;
    if (cameraController != nullptr) cameraController->ResetSpeedCamera();
  }
}

void OmbrelController::DeathOmbrel(engine::Object& killer) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayFxSound(deathOmbrelSound);
  const engine::Template* deathPrefab = nullptr;
  // The boss pool is consulted only when no ItemsPoolManager exists; without a prefab the death
  // goes on with no effect object.
  if (const ItemsPoolManager* items = ItemsPoolManager::Instance()) {
    deathPrefab = items->deathOmbrelPrefab;
  } else if (const ItemsPoolManagerForBosses* bossItems = ItemsPoolManagerForBosses::Instance()) {
    deathPrefab = bossItems->deathOmbrelPrefab;
  }
  if (PoolManager* pools = PoolManager::Instance(); pools != nullptr && deathPrefab != nullptr) {
    pools->GetObjectFromPool(deathPrefab, GetTransform().Position());
  }
  if (engine::Trace::Enabled()) {
    const engine::Vec3 at = GetTransform().Position();
    engine::Trace::Event("death", {{"tag", killer.Tag()}, {"x", at.x}, {"y", at.y}});
  }
  // The player is told what ended the flight.
  if (CrashFeedback* crash = CrashFeedback::Instance()) {
    const engine::Vec3 at = GetTransform().Position();
    crash->Crashed(killer, {at.x, at.y});
  }
  // Comes after the effect, trace and crash report, which all use the figure's position. Clearing
  // the active flag next makes the enter handlers ignore further contacts, so one flight ends in
  // one death.
  GetObject().SetActive(false);
  if (GameManager* manager = GameManager::Instance()) manager->SetIsGameActive(false);
}
