#pragma once

#include "engine/component.hpp"

namespace engine {
class Collider2D;
}

// Fish enter above the item slots; the first contact with anything but the player (the
// on-screen marker, usually) settles the fish at a random height, and each later one draws anew.
class FishPositioner : public engine::Component {
 public:
  static constexpr float minHeight = 3.5f;
  static constexpr float maxHeight = 5.5f;

  void OnTriggerEnter(engine::Collider2D& other) override;
};
