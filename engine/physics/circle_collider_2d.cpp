/*
 * Supplies a circle's radius in world units and flags radius changes.
 */
#include "engine/physics/circle_collider_2d.hpp"

#include <algorithm>

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::FillShape(Vec2 lossyScale, WorldShape& shape) const {
  shape.circle = true;
  // Radius 0.5 under scale (2, 3) gives 1.5.
  shape.radius = radius_ * std::max(lossyScale.x, lossyScale.y);
}

}  // namespace engine
