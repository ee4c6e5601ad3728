/*
 * Turns a box's local size into half extents in world units and flags size changes.
 */
#include "engine/physics/box_collider_2d.hpp"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::FillShape(Vec2 lossyScale, WorldShape& shape) const {
  shape.circle = false;
  // Size (2, 1) under scale (3, 3) gives (3, 1.5).
  shape.halfExtents = {size_.x * lossyScale.x * 0.5f, size_.y * lossyScale.y * 0.5f};
}

}  // namespace engine
