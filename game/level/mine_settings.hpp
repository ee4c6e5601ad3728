#pragma once

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class Collider2D;
class Object;
}  // namespace engine

// The mine's trigger (tagged "Mine"). Hums from the on-screen marker to the off-screen one, sits
// on top of a building it was placed in, bursts on the Red Death and explodes on the player (who
// dies of the same touch, so no next item is asked for then).
class MineSettings : public engine::Component {
 public:
  // The mine's pooled root.
  engine::Object* parentGO = nullptr;
  // The hum, from a "GameplayEffectOn" contact until a "GameplayEffectOff" one.
  Sound itemSound;
  // The explosion.
  Sound collisionSound;

  void OnTriggerEnter(engine::Collider2D& other) override;
};
