/*
 * Runs the chaser as two states held in isRedDeadActive. Update adds up the player's slowed time
 * to switch it on and measures the horizontal gap to switch it off, while FixedUpdate turns the
 * state into a velocity. Start has to come first: until it has found the player, ActiveRedDead
 * returns at once. Each appearance also starts two coroutines that launch one another in turn to
 * swap the idle and scream looks.
 */
#include "game/level/red_dead_controller.hpp"

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/find.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/ombrel_controller.hpp"
#include "game/level/pickup_support.hpp"

void RedDeadController::Start() {
  // Absent at first, whatever the scene left on (it may leave the looks on so they wake with it).
  if (redDead != nullptr) redDead->SetActive(false);
  if (redDeadScream != nullptr) redDeadScream->SetActive(false);
  if (redDeadIddle != nullptr) redDeadIddle->SetActive(true);
  ombrelController = engine::Find::ObjectOfType<OmbrelController>();
  myRigidbody = GetComponent<engine::RigidBody2D>();
  if (ombrelController != nullptr) {
    redDeadHorizontalSpeed = ombrelController->playerSpeed;
  } else {
    // Without a player there is no pace to copy and nobody to chase, so the component switches
    // itself off.
    SetEnabled(false);
  }
  redDeadScreamDelay = engine::WaitForSeconds(redDeadScreamAnimationLengh);
  // Read once: the player's later boosts and slow-downs do not change the chaser's pace.
  redDeadSpeedVector = {redDeadHorizontalSpeed, 0};
  screamSounds_ = {screamFxSound1, screamFxSound2};
}

void RedDeadController::Update() {
  if (ombrelController == nullptr) return;
  // Slowed-down time adds up over several zones until ink, an appearance or a disappearance.
  if (!isRedDeadActive && ombrelController->isSpeedReduced) {
    // With the default threshold of 1.5, two slow zones of 0.8 s each reach 1.6 s, so the chaser
    // appears during the second one.
    timerRedDeadAppearing += engine::Time::DeltaTime();
    if (timerRedDeadAppearing > appearsTimeThreshold) ActiveRedDead();
  }
  if (ombrelController->isSpeedIncreased) timerRedDeadAppearing = 0;
  if (isRedDeadActive) {
    // Height is ignored, so a jump does not shake the chaser off. It appears with a gap of 2, so
    // the player must gain more than 1.65 units to lose it.
    const float distance =
        std::fabs(GetTransform().Position().x - ombrelController->GetTransform().Position().x);
    if (distance > distanceToVanish) DeactiveRedDead();
  }
}

void RedDeadController::FixedUpdate() {
  if (myRigidbody == nullptr) return;
  if (pickup_support::IsGameActive() && isRedDeadActive) {
    myRigidbody->SetVelocity(redDeadSpeedVector);
  } else {
    // Written on each physics step, so the body stops rather than coasting on its last velocity
    // once the game is no longer active or the chaser has vanished.
    myRigidbody->SetVelocity({0, 0});
  }
}

void RedDeadController::ActiveRedDead() {
  if (ombrelController == nullptr) return;
  if (redDead != nullptr) redDead->SetActive(true);
  pickup_support::PlayFx(redDeadFxSound);
  pickup_support::PlayFx(redDeadAppearSound);
  if (ombrelController->ombrelAnimator != nullptr) ombrelController->ombrelAnimator->SetTrigger("Lookback");
  timerRedDeadAppearing = 0;
  const float playerX = ombrelController->GetTransform().Position().x;
  // The offsets net to 2 units behind: a player at x 40 puts the chaser at 38. When Update made
  // this call, its distance check follows in the same frame, and a chaser left at its old place
  // could vanish again at once.
  GetTransform().SetPosition({playerX - 5 + 3, appearingHeight, 0});
  StartCoroutine(ShowDeadScreamCoroutine(engine::Random::Range(2.0f, 4.0f)));
  isRedDeadActive = true;
  if (engine::Trace::Enabled()) engine::Trace::Event("red_death", {{"active", true}});
}

void RedDeadController::DeactiveRedDead() {
  if (redDead != nullptr) redDead->SetActive(false);
  timerRedDeadAppearing = 0;
  pickup_support::StopFx(redDeadFxSound);
  if (ombrelController != nullptr && ombrelController->ombrelAnimator != nullptr) {
    ombrelController->ombrelAnimator->SetTrigger("Lookback");
  }
  isRedDeadActive = false;
  if (engine::Trace::Enabled()) engine::Trace::Event("red_death", {{"active", false}});
}

engine::Coroutine RedDeadController::ShowDeadScreamCoroutine(float timeToWait) {
  co_await engine::WaitForSeconds(timeToWait);
  // The chaser may have vanished during the wait, so the state is read now and not when the
  // coroutine was started.
  if (isRedDeadActive) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayRandomFxSound(screamSounds_);
  }
  if (redDeadIddle != nullptr) redDeadIddle->SetActive(false);
  if (redDeadScream != nullptr) redDeadScream->SetActive(true);
  StartCoroutine(HideDeadScreamCoroutine());
}

engine::Coroutine RedDeadController::HideDeadScreamCoroutine() {
  co_await redDeadScreamDelay;
  if (redDeadScream != nullptr) redDeadScream->SetActive(false);
  if (redDeadIddle != nullptr) redDeadIddle->SetActive(true);
  // Counting the 1.4 s look, later screams start about 5.4 to 9.4 s after the one before. The
  // chain ends if the game is not active at this point.
  if (pickup_support::IsGameActive()) StartCoroutine(ShowDeadScreamCoroutine(engine::Random::Range(4.0f, 8.0f)));
}
