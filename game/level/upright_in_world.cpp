/*
 * Resets any rotation the object has picked up, frame by frame.
 */
#include "game/level/upright_in_world.hpp"

#include "engine/transform.hpp"

void UprightInWorld::Update() {
  engine::Transform& t = GetTransform();
  if (t.Rotation() != 0) t.SetRotation(0);
}
