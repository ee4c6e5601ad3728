/*
 * Scaled by frame time, so the speed ignores the frame rate.
 */
#include "game/level/item_rotation.hpp"

#include "engine/time.hpp"

void ItemRotation::Update() {
  GetTransform().SetRotation(GetTransform().Rotation() + rotationSpeed * engine::Time::DeltaTime());
}
