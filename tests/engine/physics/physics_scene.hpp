#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body_2d.hpp"

namespace physics_test {

using engine::BoxCollider2D;
using engine::Collider2D;
using engine::Collision2D;
using engine::Engine;
using engine::Object;
using engine::RigidBody2D;
using engine::Vec2;
using engine::Vec3;

// Writes every contact message it gets as "<own object> +T <other object>" (trigger enter),
// "-T" (trigger exit), "+C" / "-C" (collision enter / exit).
class ContactRecorder : public engine::Component {
 public:
  explicit ContactRecorder(std::vector<std::string>& journal) : journal_(journal) {}

  void OnTriggerEnter(Collider2D& other) override { Note("+T", other); }
  void OnTriggerExit(Collider2D& other) override { Note("-T", other); }
  void OnCollisionEnter(Collision2D& c) override {
    lastCollision = c;
    Note("+C", *c.collider);
  }
  void OnCollisionExit(Collision2D& c) override { Note("-C", *c.collider); }

  Collision2D lastCollision;

 private:
  void Note(const char* what, Collider2D& other) {
    journal_.push_back(GetObject().Name() + " " + what + " " + other.GetObject().Name());
  }
  std::vector<std::string>& journal_;
};

// Runs its moments before everything else: the trigger's side must still be told first.
class EarlyContactRecorder : public ContactRecorder {
 public:
  static constexpr int executionOrder = -100;
  using ContactRecorder::ContactRecorder;
};

// Calls a function from FixedUpdate (forces, velocities set every step).
class StepHook : public engine::Component {
 public:
  explicit StepHook(std::function<void()> fn) : fn_(std::move(fn)) {}
  void FixedUpdate() override { fn_(); }

 private:
  std::function<void()> fn_;
};

class PhysicsScene : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the engine
  Engine engine;
  engine::HeadlessBackend backend{engine};

  // One frame of exactly one physics step.
  void Steps(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(Engine::kFixedStep);
  }

  // Runs steps until `done` holds (at most `maxSteps`).
  bool StepUntil(const std::function<bool()>& done, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return true;
      Steps();
    }
    return done();
  }

  Object& Box(const std::string& name, Vec2 position, Vec2 size, bool trigger, bool record = true) {
    Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(Vec3(position));
    auto& box = o.AddComponent<BoxCollider2D>(size);
    box.SetTrigger(trigger);
    if (record) o.AddComponent<ContactRecorder>(journal);
    return o;
  }

  // A box collider on a body of its own.
  Object& BodyBox(const std::string& name, Vec2 position, Vec2 size, bool trigger, RigidBody2D::BodyType type,
                  bool record = true) {
    Object& o = Box(name, position, size, trigger, record);
    auto& rb = o.AddComponent<RigidBody2D>(type);
    rb.SetGravityScale(0);
    return o;
  }

  static RigidBody2D& Body(Object& o) { return *o.GetComponent<RigidBody2D>(); }
  static Collider2D& Shape(Object& o) { return *o.GetComponent<Collider2D>(); }

  int Count(const std::string& line) const { return static_cast<int>(std::count(journal.begin(), journal.end(), line)); }
  // The journal entries that mention `name`, in order.
  std::vector<std::string> Of(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& l : journal) {
      if (l.rfind(name + " ", 0) == 0) out.push_back(l);
    }
    return out;
  }
  using Lines = std::vector<std::string>;
};

}  // namespace physics_test
