#pragma once

#include "engine/component.hpp"

// Slides a background layer along its own x axis while the level is active; layers at
// different speeds give the city depth.
class ParallaxMovement : public engine::Component {
 public:
  // Units per second of game time; negative moves the layer left.
  float parallaxSpeed = -0.1f;

  void Update() override;
};
