#pragma once

#include "engine/component.hpp"
#include "engine/coroutine.hpp"

namespace engine {
class RigidBody2D;
}

// Bobs a decorative object between -0.25 and 0.25 around world height 0, starting one second
// after its first frame.
class ItemFloating : public engine::Component {
 public:
  static constexpr float amplitude = 0.25f;

  // Radians of the sine per second.
  float floatingSpeed = 2.5f;
  engine::RigidBody2D* myRigidbody = nullptr;
  bool timeToAnimate = false;

  void Start() override;
  void Update() override;

  engine::Coroutine StarItemAnimation(float timeToWait);
};
