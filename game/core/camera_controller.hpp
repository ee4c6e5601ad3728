#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class RigidBody2D;
}
class OmbrelController;

// Moves the main camera right at the player's speed while the level is active, so the player
// keeps its place on screen; three speeds follow the player's boost and slow-down.
class CameraController : public engine::Component {
 public:
  OmbrelController* ombrelController = nullptr;
  engine::RigidBody2D* myRigidbody = nullptr;
  engine::Vec2 cameraSpeedVector{};
  engine::Vec2 defaultCameraSpeedVector{};
  engine::Vec2 cameraIncreasedSpeedVector{};
  engine::Vec2 cameraDecreasedSpeedVector{};
  float defaultPlayerSpeed = 0;
  float percentSpeedToIncreaseAndReduce = 0;

  void IncreaseSpeedCamera();
  void ReduceSpeedCamera();
  void ResetSpeedCamera();

  void Start() override;
  void FixedUpdate() override;
};
