#pragma once

#include "engine/physics/collider_2d.hpp"

namespace engine {

// An axis-aligned box in its object's local space (rotated with the object).
class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size) : size_(size) {}

  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  void FillShape(Vec2 lossyScale, WorldShape& shape) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace engine
