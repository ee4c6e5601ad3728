#pragma once

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class Collider2D;
class Object;
}  // namespace engine

// The laudano bottle's trigger (tagged "Laudano"). The green hint itself is the player's doing;
// this side lifts the bottle out of buildings, shows the pick-up and asks for the next item.
class LaudanoSettings : public engine::Component {
 public:
  // The bottle's pooled root, moved and deactivated.
  engine::Object* parentGO = nullptr;
  Sound itemSound;

  void OnTriggerEnter(engine::Collider2D& other) override;
};
