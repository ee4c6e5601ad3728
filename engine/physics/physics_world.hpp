#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.hpp"
#include "engine/math.hpp"
#include "engine/physics/collision_2d.hpp"

class b2World;
class b2Fixture;

namespace engine {

class Collider2D;
class RigidBody2D;

// The 2D world over Box2D. Created on first use through Engine::System<PhysicsWorld>() (the
// first body or collider does that). Each physics step it brings Box2D up to date with the
// transforms, steps it, finds the contacts of the contract (Box2D only pairs bodies of which
// one is dynamic; kinematic bodies' trigger pairs are found here), writes the bodies back to
// their transforms and only then tells the components, so handlers may move, deactivate or
// destroy objects freely.
class PhysicsWorld : public EngineSystem {
 public:
  static constexpr Vec2 kGravity{0, -9.81f};

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(float stepSeconds) override;
  void LateFrame(float frameSeconds, double realSeconds) override;
  void SceneUnloadBegin() override;
  void SceneUnloadEnd() override;

  // Contacts that have begun and not ended (triggers and collisions).
  int ContactCount() const { return static_cast<int>(contacts_.size()); }
  bool AreTouching(const Collider2D& a, const Collider2D& b) const;
  b2World& Box2DWorld() { return *world_; }

  // Called by bodies and colliders.
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void Register(RigidBody2D& body);
  void Unregister(RigidBody2D& body);
  void ColliderEnabled(Collider2D& collider);
  void ColliderDisabled(Collider2D& collider);
  void BodyChanged() { structureDirty_ = true; }
  void ApplyBodySettings(RigidBody2D& body);

 private:
  struct Contact {
    Collider2D* a;  // a < b
    Collider2D* b;
    bool trigger;
    bool announced;  // the enter has been delivered
    Vec2 point;
    Vec2 normal;    // from a towards b
    int points;
  };
  struct Event {
    Contact contact;
    bool enter;
  };

  void Sync();
  void SyncBody(RigidBody2D& body);
  void SyncCollider(Collider2D& collider);
  void AttachCollider(Collider2D& collider, RigidBody2D* body);
  void DestroyFixture(Collider2D& collider);
  void CreateFixture(Collider2D& collider);
  void ApplyMass(RigidBody2D& body);
  void FindKinematicPairs();
  void CollectBox2DContacts();
  void Diff();
  void WriteBack();
  void Dispatch();
  void Deliver(const Event& e);
  void AddReceivers(Collider2D& own, Collider2D& other, const Contact& c, bool ownIsA);
  bool CanReceive(const Collider2D& c) const;
  void Purge(const Collider2D& collider);
  Contact* FindContact(const Collider2D* a, const Collider2D* b, bool trigger);

  Engine& engine_;
  std::unique_ptr<b2World> world_;
  std::vector<Collider2D*> colliders_;
  std::vector<RigidBody2D*> bodies_;
  std::vector<Contact> contacts_;  // sorted by (a, b, trigger)
  std::vector<Contact> found_;     // this step's touching pairs
  std::vector<Contact> merged_;
  std::vector<Event> events_;      // waiting to be delivered
  struct Receiver {
    Component* component;
    Collider2D* other;
    Collider2D* own;
    int side;  // 0 first, 1 second
  };
  std::vector<Receiver> receivers_;
  bool structureDirty_ = true;
  bool unloading_ = false;
  bool dispatching_ = false;
  float stepSeconds_ = Engine::kFixedStep;
};

}  // namespace engine
