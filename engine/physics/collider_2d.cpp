/*
 * Connects a collider component to the physics world: it registers on Awake, joins or leaves the
 * world's watch list as it is enabled and disabled, and marks itself dirty when its shape changes.
 * No Box2D object is touched here; the world brings the fixture up to date at its next sync.
 */
#include "engine/physics/collider_2d.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body_2d.hpp"

namespace engine {

Object& Collision2D::GetObject() const { return collider->GetObject(); }
Transform& Collision2D::GetTransform() const { return collider->GetTransform(); }

Collider2D::~Collider2D() {
  // Null when Awake never ran or when the world was destroyed first.
  if (world_ != nullptr) world_->Unregister(*this);
}

void Collider2D::Awake() {
  if (world_ != nullptr) return;
  world_ = &GetObject().GetEngine().System<PhysicsWorld>();
  world_->Register(*this);
}

void Collider2D::OnEnable() {
  live_ = true;
  if (world_ != nullptr) world_->ColliderEnabled(*this);
}

void Collider2D::OnDisable() {
  live_ = false;
  if (world_ != nullptr) world_->ColliderDisabled(*this);
}

void Collider2D::ShapeChanged() {
  shapeDirty_ = true;
  if (world_ != nullptr) world_->Invalidate(*this);
}

void Collider2D::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  ShapeChanged();
}

Collider2D::WorldShape Collider2D::ComputeWorldShape() const {
  const Transform& t = GetTransform();
  WorldShape shape;
  shape.center = t.TransformPoint(Vec3(offset_, 0)).xy();
  shape.angle = t.Rotation() * kDegToRad;
  const Vec3 s = t.LossyScale();
  // A mirrored object has a negative scale; sizes need the magnitude.
  FillShape({std::fabs(s.x), std::fabs(s.y)}, shape);
  return shape;
}

Rect Collider2D::Bounds() const {
  const WorldShape s = ComputeWorldShape();
  Vec2 half{s.radius, s.radius};
  if (!s.circle) {
    const float c = std::fabs(std::cos(s.angle));
    const float n = std::fabs(std::sin(s.angle));
    // The box around a turned rectangle: half extents (2, 1) at 90 degrees, with c = 0 and n = 1,
    // give (1, 2).
    half = {c * s.halfExtents.x + n * s.halfExtents.y, n * s.halfExtents.x + c * s.halfExtents.y};
  }
  return {s.center - half, s.center + half};
}

RigidBody2D* Collider2D::AttachedRigidbody() const { return GetObject().GetComponentInParent<RigidBody2D>(); }

}  // namespace engine
