#pragma once

#include "engine/math.hpp"

namespace engine {

class Collider2D;
class Object;
class RigidBody2D;
class Transform;

// What a solid contact tells each side: the other collider and where they touch.
struct Collision2D {
  // The other side's collider and body (null when the other collider is static).
  Collider2D* collider = nullptr;
  RigidBody2D* rigidbody = nullptr;
  // The receiving side's own collider.
  Collider2D* thisCollider = nullptr;
  // A world point of the contact and the normal from this side towards the other, as they
  // were when the contact began; zero on exit.
  Vec2 point{};
  Vec2 normal{};
  int contactCount = 0;

  Collider2D& GetCollider() const { return *collider; }
  // The other object.
  Object& GetObject() const;
  Transform& GetTransform() const;
};

}  // namespace engine
