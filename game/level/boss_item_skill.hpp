#pragma once

#include "engine/component.hpp"

namespace engine {
class Collider2D;
}

// Retires a boss's trap or projectile once the cleaner meets it.
class BossItemSkill : public engine::Component {
 public:
  // The trigger sits on a child and the object to retire is its parent.
  bool colliderWithParent = false;

  void OnTriggerEnter(engine::Collider2D& other) override;
};
