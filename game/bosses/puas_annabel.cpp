/*
 * Moves its body by speed times elapsed time in each physics step, and does nothing without a
 * body.
 */
#include "game/bosses/puas_annabel.hpp"

#include "engine/physics/rigid_body_2d.hpp"
#include "engine/time.hpp"

void PuasAnnabel::Awake() { myRigidBody = GetComponent<engine::RigidBody2D>(); }

void PuasAnnabel::FixedUpdate() {
  if (myRigidBody == nullptr) return;
  myRigidBody->MovePosition(myRigidBody->Position() + puasHorizontalSpeed * engine::Time::DeltaTime());
}
