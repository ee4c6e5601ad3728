/*
 * Moves an object up and down along a sine wave, once the wait begun in Start has passed.
 */
#include "game/level/item_floating.hpp"

#include <cmath>

#include "engine/physics/rigid_body_2d.hpp"
#include "engine/time.hpp"

void ItemFloating::Start() {
  myRigidbody = GetComponent<engine::RigidBody2D>();
  StartCoroutine(StarItemAnimation(1));
}

engine::Coroutine ItemFloating::StarItemAnimation(float timeToWait) {
  co_await engine::WaitForSeconds(timeToWait);
  timeToAnimate = true;
}

void ItemFloating::Update() {
  if (!timeToAnimate) return;
  // The phase comes from game time itself, so objects with equal floatingSpeed move in step; at
  // 2.5 radians per second a cycle takes about 2.5 seconds.
  const float height = amplitude * static_cast<float>(std::sin(engine::Time::GameTime() * floatingSpeed));
  if (myRigidbody != nullptr) {
    myRigidbody->MovePosition({myRigidbody->Position().x, height});
  } else {
    const engine::Vec3 at = GetTransform().Position();
    GetTransform().SetPosition({at.x, height, at.z});
  }
}
