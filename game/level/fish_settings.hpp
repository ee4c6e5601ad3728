#pragma once

#include "engine/component.hpp"
#include "game/audio/sound.hpp"

namespace engine {
class Collider2D;
class Object;
}  // namespace engine

// The fish's trigger (tagged "Fish"). The count of fish found is the player's doing; this side
// shows the pick-up and, for a fish of an ordinary level, asks for the next item. Boss fish come
// on a timer of their own and never ask.
class FishSettings : public engine::Component {
 public:
  // The fish's pooled root.
  engine::Object* parentGO = nullptr;
  // True on the fish template of boss levels.
  bool isFishBoss = false;
  Sound itemSound;

  void OnTriggerEnter(engine::Collider2D& other) override;
};
