/*
 * Gives the camera's body a sideways velocity in each physics step while the game is active, and
 * zero otherwise. Start derives three speeds from the player's, and the Increase, Reduce and Reset
 * methods only choose which one the next FixedUpdate applies.
 */
#include "game/core/camera_controller.hpp"

#include "engine/find.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ombrel_controller.hpp"

void CameraController::Start() {
  myRigidbody = GetComponent<engine::RigidBody2D>();
  ombrelController = engine::Find::ObjectOfType<OmbrelController>();
  if (ombrelController == nullptr) {
    SetEnabled(false);
    return;
  }
  defaultPlayerSpeed = ombrelController->playerSpeed;
  // A player speed of 10 gives camera speeds of 8.5, 10 and 11.5. They are worked out once, so a
  // later change to playerSpeed does not reach them.
  percentSpeedToIncreaseAndReduce = 0.15f * defaultPlayerSpeed;
  defaultCameraSpeedVector = {defaultPlayerSpeed, 0};
  cameraIncreasedSpeedVector = {defaultPlayerSpeed + percentSpeedToIncreaseAndReduce, 0};
  cameraDecreasedSpeedVector = {defaultPlayerSpeed - percentSpeedToIncreaseAndReduce, 0};
  cameraSpeedVector = defaultCameraSpeedVector;
}

void CameraController::FixedUpdate() {
  if (myRigidbody == nullptr) return;
  const GameManager* manager = GameManager::Instance();
  const bool active = manager != nullptr && manager->IsGameActive();
  myRigidbody->SetVelocity(active ? cameraSpeedVector : engine::Vec2{0, 0});
}

void CameraController::IncreaseSpeedCamera() { cameraSpeedVector = cameraIncreasedSpeedVector; }
void CameraController::ReduceSpeedCamera() { cameraSpeedVector = cameraDecreasedSpeedVector; }
void CameraController::ResetSpeedCamera() { cameraSpeedVector = defaultCameraSpeedVector; }
