#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

// A body under 2D physics. Its colliders are the colliders on its object and on descendants
// that have no nearer body. Writing the object's transform teleports the body before the next
// step; after each step the body's new position is written back to the transform, so children
// follow. A body simulates while its object is active in the hierarchy. It also keeps where the
// step before the last one left it, so that drawing can show it between the two (DrawnPoses).
class RigidBody2D : public Component {
 public:
  enum class BodyType { Dynamic, Kinematic };

  // A few collider slots up front: a pooled clone's colliders attach during play.
  RigidBody2D() { colliders_.reserve(kColliderSlots); }
  explicit RigidBody2D(BodyType type) : type_(type) { colliders_.reserve(kColliderSlots); }
  ~RigidBody2D() override;

  BodyType GetBodyType() const { return type_; }
  void SetBodyType(BodyType type);

  // Units per second.
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);

  // Multiplies the world's gravity for this body; 0 hangs still, negative rises.
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);

  // A force on the centre of mass for the coming step only; add it again every step to keep it.
  void AddForce(Vec2 force);
  // Moves the body to `position` over the next step (meeting what lies on the way); the body's
  // velocity afterwards is what it was.
  void MovePosition(Vec2 position);

  // The body's position in world space (its object's origin).
  Vec2 Position() const;

  // Dynamic bodies only; kinematic bodies ignore forces and mass.
  float Mass() const { return mass_; }
  void SetMass(float mass);

  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  void Awake() override;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  BodyType type_ = BodyType::Dynamic;
  Vec2 velocity_{};  // kept while no Box2D body exists yet
  Vec2 force_{};
  Vec2 moveTarget_{};
  bool hasMoveTarget_ = false;
  Vec2 velocityBeforeMove_{};
  bool restoreVelocity_ = false;
  float gravityScale_ = 1;
  float mass_ = 1;
  bool freezeRotation_ = false;
  bool massDirty_ = true;
  bool settingsDirty_ = true;
  bool simulated_ = false;  // the Box2D body is enabled
  unsigned long long syncedVersion_ = ~0ull;
  const Transform* syncedParent_ = nullptr;
  Vec2 writtenPosition_{};
  float writtenAngle_ = 0;
  // The pose at the start of the last step this body took part in (after any teleport), and the
  // engine's step count after that step; writtenPosition_ and writtenAngle_ are its end.
  Vec2 stepStartPosition_{};
  float stepStartAngle_ = 0;
  unsigned long long steppedAt_ = 0;
  static constexpr size_t kColliderSlots = 4;
  std::vector<Collider2D*> colliders_;
  size_t registryIndex_ = 0;
};

}  // namespace engine
