#pragma once

#include "engine/physics/collider_2d.hpp"

namespace engine {

// A circle; under a non-uniform scale its radius follows the larger axis.
class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) : radius_(radius) {}

  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void FillShape(Vec2 lossyScale, WorldShape& shape) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
