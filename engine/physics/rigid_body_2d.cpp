/*
 * Requests are kept in the component's own fields, so they hold before a Box2D body exists.
 * Velocity and gravity scale also go straight to a live body, while body type and frozen rotation
 * go through the world's ApplyBodySettings. Force, move target and mass wait in fields that
 * PhysicsWorld reaches as a friend.
 */
#include "engine/physics/rigid_body_2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

RigidBody2D::~RigidBody2D() {
  if (world_ != nullptr) world_->Unregister(*this);
}

void RigidBody2D::Awake() {
  // A second call must not register the body twice.
  if (world_ != nullptr) return;
  world_ = &GetObject().GetEngine().System<PhysicsWorld>();
  world_->Register(*this);
}

void RigidBody2D::SetBodyType(BodyType type) {
  if (type_ == type) return;
  type_ = type;
  settingsDirty_ = true;
  if (world_ != nullptr) world_->ApplyBodySettings(*this);
}

Vec2 RigidBody2D::Velocity() const {
  // With a live body, Box2D's value is returned, since stepping changes it and velocity_ may lag
  // behind.
  if (body_ == nullptr) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void RigidBody2D::SetVelocity(Vec2 velocity) {
  velocity_ = velocity;
  if (body_ != nullptr) body_->SetLinearVelocity({velocity.x, velocity.y});
}

void RigidBody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_ != nullptr) body_->SetGravityScale(scale);
}

// Calls add up: (1, 0) then (0, 2) leaves (1, 2).
void RigidBody2D::AddForce(Vec2 force) { force_ += force; }

void RigidBody2D::MovePosition(Vec2 position) {
  moveTarget_ = position;
  hasMoveTarget_ = true;
}

Vec2 RigidBody2D::Position() const { return GetTransform().Position().xy(); }

void RigidBody2D::SetMass(float mass) {
  // A zero or negative mass would give Box2D an infinite inverse mass.
  mass_ = std::max(mass, 1e-4f);
  massDirty_ = true;
}

void RigidBody2D::SetFreezeRotation(bool freeze) {
  if (freezeRotation_ == freeze) return;
  freezeRotation_ = freeze;
  settingsDirty_ = true;
  if (world_ != nullptr) world_->ApplyBodySettings(*this);
}

}  // namespace engine
