#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class RigidBody2D;
}

// Moves a spike trap at a constant velocity, one position move per physics step, whatever it meets.
class PuasAnnabel : public engine::Component {
 public:
  engine::Vec2 puasHorizontalSpeed{4, 0};
  engine::RigidBody2D* myRigidBody = nullptr;

  void Awake() override;
  void FixedUpdate() override;
};
