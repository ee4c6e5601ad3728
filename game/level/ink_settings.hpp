#pragma once

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

class OmbrelController;

namespace engine {
class Collider2D;
class Object;
class RigidBody2D;
}  // namespace engine

// The ink bottle's trigger (tagged "InkBottle"). It hangs still until the player comes within 4
// units horizontally, then falls at 1.5 units per second and bursts on a building or the Red
// Death. The speed boost is the player's doing; this side shows the pick-up and asks for the
// next item.
class InkSettings : public engine::Component {
 public:
  static constexpr float distanceToFall = 4;
  static constexpr float fallingSpeed = 1.5f;

  // The bottle's pooled root, moved and deactivated.
  engine::Object* parentGO = nullptr;
  Sound itemSound;
  // The body that carries the trigger (on the trigger object or the nearest ancestor).
  engine::RigidBody2D* myRigidbody = nullptr;
  OmbrelController* ombrelController = nullptr;
  // The player has come near and the bottle has started to fall.
  bool isVisible = false;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
};
