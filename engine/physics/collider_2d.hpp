#pragma once

#include <cstddef>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/physics/collision_2d.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class RigidBody2D;

// The base of the 2D shapes. The component's enabled flag is the collider's: a disabled
// collider touches nothing (and ends the contacts it had). A collider rides on the nearest
// RigidBody2D on its object or an ancestor; without one it is static and follows its
// transform. Size and offset are in the object's local space, so they follow its scale.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // A trigger reports OnTriggerEnter/Exit and pushes nothing; a solid collider reports
  // collisions with dynamic bodies.
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);

  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  // The world-space box around the shape, from its transform at this moment.
  Rect Bounds() const;

  // The body this collider rides on, or null for a static collider.
  RigidBody2D* AttachedRigidbody() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The shape in world space: a box (centre, half extents, angle in radians) or a circle.
  struct WorldShape {
    Vec2 center{};
    Vec2 halfExtents{};
    float angle = 0;
    float radius = 0;
    bool circle = false;
  };
  WorldShape ComputeWorldShape() const;

 protected:
  Collider2D() = default;
  // Derived shapes call this when their size changes.
  void ShapeChanged();
  // Fills the size-dependent part of the shape given the object's lossy scale.
  virtual void FillShape(Vec2 lossyScale, WorldShape& shape) const = 0;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* world_ = nullptr;
  RigidBody2D* body_ = nullptr;       // the body the fixture is on (null: static)
  b2Body* staticBody_ = nullptr;      // own Box2D body when static
  b2Fixture* fixture_ = nullptr;
  Vec2 offset_{};
  bool trigger_ = false;
  bool shapeDirty_ = true;
  bool live_ = false;                 // between OnEnable and OnDisable
  bool retired_ = false;              // its Box2D parts wait to be taken down
  size_t watchIndex_ = kNotWatched;   // in the world's list of live colliders
  static constexpr size_t kNotWatched = ~size_t{0};
  WorldShape fixtureShape_{};         // the fixture's shape in its body's frame
  Vec2 staticPosition_{};
  float staticAngle_ = 0;
  size_t registryIndex_ = 0;
};

}  // namespace engine
