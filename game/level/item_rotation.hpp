#pragma once

#include "engine/component.hpp"

// Spins its object about z.
class ItemRotation : public engine::Component {
 public:
  // Degrees per second.
  float rotationSpeed = 120;

  void Update() override;
};
