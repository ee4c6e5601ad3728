/*
 * Shifts a layer each frame by speed times frame time, and only while a game manager reports the
 * level active.
 */
#include "game/core/parallax_movement.hpp"

#include <cmath>

#include "engine/math.hpp"
#include "engine/time.hpp"
#include "game/core/game_manager.hpp"

void ParallaxMovement::Update() {
  const GameManager* manager = GameManager::Instance();
  if (manager == nullptr || !manager->IsGameActive()) return;
  const float distance = parallaxSpeed * engine::Time::DeltaTime();
  if (distance == 0) return;
  // Along the layer's own x axis, whichever way it is turned.
  const float radians = GetTransform().Rotation() * engine::kDegToRad;
  // Turned 90 degrees, a distance of 0.1 becomes about (0, 0.1, 0).
  GetTransform().Translate({std::cos(radians) * distance, std::sin(radians) * distance, 0});
}
