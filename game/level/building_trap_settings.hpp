#pragma once

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace engine {
class Collider2D;
}

// On a trap template: when the cleaner reaches it, the trap leaves the building it rode on (the
// building will be reused elsewhere) and goes back to its pool.
class BuildingTrapSettings : public engine::Component {
 public:
  engine::Object* parentGO = nullptr;  // the pooled root of the trap

  void OnTriggerEnter(engine::Collider2D& other) override;
  // Off its building, then back to its pool.
  void Retire();
};
