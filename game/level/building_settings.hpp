#pragma once

#include "engine/component.hpp"

namespace engine {
class Collider2D;
}

// On every building template: its size for the row generator (its origin is its left edge at
// street level), and its retirement once the cleaner behind the camera reaches it, with any trap
// still riding on it.
class BuildingSettings : public engine::Component {
 public:
  float width = 0;   // how far the row advances past this building
  float height = 0;  // the roof, where traps and toxic bubbles stand

  void OnTriggerEnter(engine::Collider2D& other) override;
};
