#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/component.hpp"
#include "engine/coroutine.hpp"
#include "engine/math.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class Animator;
class AudioSource;
class RigidBody2D;
}  // namespace engine
class CameraController;

// The player character: a body under 2D physics that moves right at the level's speed, rises
// while the pointer is held and falls otherwise. Reacts to what it touches by tag, runs the timed
// effects (laudano, ink boost, slow-down, inverted gravity) and dies.
class OmbrelController : public engine::Component {
 public:
  // Settings.
  float playerSpeed = 4;
  float playerUpForce = 10;
  float maxVerticalSpeed = 5;
  float minVerticalSpeed = -5;
  float laudanoEffectLength = 10;
  float inkEffectLength = 3;
  float invertedGravityLength = 5;

  // Wired by the player's template.
  engine::Object* dizzyHead = nullptr;
  engine::Object* greenLaudano = nullptr;
  engine::Object* dizzyCanvas = nullptr;  // may be unset
  engine::Object* featherSmoke = nullptr;
  engine::Animator* ombrelContentAnimator = nullptr;
  engine::Animator* ombrelAnimator = nullptr;
  Sound deathOmbrelSound;
  engine::AudioClipPtr ombrelUpSound;
  // Other takes of the rise. It is heard about once a second for a whole level, and one clip
  // over and over grates: each rise plays the next of `ombrelUpSound` and these, never the same
  // twice running.
  std::vector<engine::AudioClipPtr> ombrelUpSoundTakes;
  float ombrelUpVolume = 1;
  // The rise sound plays once a hold, and a quick run of taps hears it at most this often.
  float ombrelUpInterval = 0.9f;

  // State.
  engine::RigidBody2D* myRigidbody = nullptr;
  bool isInvertedSpeedActive = false;
  bool isSpeedReduced = false;
  bool isSpeedIncreased = false;
  engine::Vec2 playerUpForceVector{};
  engine::Vec2 playerInvertedSpeedVector{};
  engine::WaitForSeconds laudanoDelay;
  engine::WaitForSeconds inkDelay;
  engine::WaitForSeconds invertedGravityDelay;
  float percentSpeedToIncreaseAndReduce = 0;
  float defaultGravityScale = 0;
  CameraController* cameraController = nullptr;
  float defaultSpeed = 0;
  engine::AudioSource* ombrelAudioSource = nullptr;
  bool isMovingUp = false;
  bool gravityStarted = false;
  bool upSoundPlayedThisHold = false;
  double upSoundStartedAt = -1e9;
  std::size_t upSoundTurn = 0;

  bool IsSpeedReduced() const { return isSpeedReduced; }
  bool IsInvertedSpeedActive() const { return isInvertedSpeedActive; }
  bool IsSpeedIncresead() const { return isSpeedIncreased; }

  // Turns gravity upside down for invertedGravityLength, unless it already is.
  void ActivateInvertedSpeed();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
  void OnTriggerExit(engine::Collider2D& other) override;
  void OnCollisionEnter(engine::Collision2D& collision) override;

 private:
  engine::AudioClipPtr NextUpSoundTake();
  void ActivateLaudano();
  void ActivateIncreasedSpeed();
  void ActivateReducedSpeed();
  void DeactivateReducedSpeed();
  // `killerTag` names what killed, for the trace.
  void DeathOmbrel(engine::Object& killer);
  // Gives every letter in play its laudano colour, or white.
  void ColourLetters(bool laudano);

  engine::Coroutine ActivateLaudanoCoroutine();
  engine::Coroutine ActivateIncreasedSpeedCoroutine();
  engine::Coroutine ActivateInvertedSpeedCoroutine();
};
