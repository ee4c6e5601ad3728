#pragma once

#include <array>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"
#include "engine/math.hpp"
#include "game/audio/sound.hpp"

class OmbrelController;

namespace engine {
class Object;
class RigidBody2D;
}  // namespace engine

// The Red Death: appears 2 units behind the player when the letters generator calls it or when
// the player has been slowed down too long, follows at the player's normal speed, kills on
// contact (its figure's trigger is tagged "RedDead"), screams now and then, and vanishes once the
// player is more than 3.65 units away.
class RedDeadController : public engine::Component {
 public:
  // Before the letters generator, which may call ActiveRedDead during its own first frame.
  static constexpr int executionOrder = -10;

  static constexpr float distanceBehindPlayer = 2;
  static constexpr float appearingHeight = 1;
  static constexpr float distanceToVanish = 3.65f;
  static constexpr float redDeadScreamAnimationLengh = 1.4f;

  // Settings.
  engine::Object* redDead = nullptr;
  engine::Object* redDeadIddle = nullptr;
  engine::Object* redDeadScream = nullptr;
  float appearsTimeThreshold = 1.5f;
  Sound redDeadFxSound;
  Sound screamFxSound1;
  Sound screamFxSound2;
  Sound redDeadAppearSound;

  // State.
  OmbrelController* ombrelController = nullptr;
  engine::RigidBody2D* myRigidbody = nullptr;
  float redDeadHorizontalSpeed = 0;
  engine::Vec2 redDeadSpeedVector{};
  float timerRedDeadAppearing = 0;
  bool isRedDeadActive = false;
  engine::WaitForSeconds redDeadScreamDelay{redDeadScreamAnimationLengh};

  bool IsRedDeadActive() const { return isRedDeadActive; }
  // Makes the chaser appear behind the player. Does nothing without a player.
  void ActiveRedDead();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void DeactiveRedDead();
  engine::Coroutine ShowDeadScreamCoroutine(float timeToWait);
  engine::Coroutine HideDeadScreamCoroutine();

  // The two screams side by side, for the sound manager's random pick.
  std::array<Sound, 2> screamSounds_;
};
