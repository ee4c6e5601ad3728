#pragma once

#include "engine/component.hpp"

// Holds its object upright in the world, however its parent turns. A letter's character rides on
// its tilted disc this way: the character tilted with the disc read as italic type beside the
// upright ones, so every letter now reads in one upright type while its disc keeps the tilt.
class UprightInWorld : public engine::Component {
 public:
  void Update() override;
};
