#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.hpp"
#include "engine/math.hpp"
#include "engine/physics/collision_2d.hpp"

class b2World;

namespace engine {

class Collider2D;
class RigidBody2D;

// The 2D world over Box2D. Created on first use through Engine::System<PhysicsWorld>() (the
// first body or collider does that). Each physics step it brings Box2D up to date with the
// transforms, steps it, finds the contacts (Box2D only pairs bodies of which one is dynamic;
// the trigger pairs of kinematic bodies are found here), writes the bodies back to their
// transforms and only then tells the components, so handlers may move, deactivate or destroy
// objects freely. Contacts that end because a collider is disabled or its object deactivated
// are told at the next step, or at the end of the frame, whichever comes first; none are told
// while a scene unloads. Who hears a contact first: docs/engine.md.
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
  // The colliders whose boxes in Box2D's broad phase overlap `area`: where the last step left
  // them, padded by Box2D's small margin, so a caller that needs the present places pads `area`
  // by how far things move in a frame and checks Bounds() itself. Disabled colliders and those of
  // inactive objects may still be listed until the next step. `out` is cleared first and keeps
  // its capacity; each collider is listed once, in no set order.
  void QueryArea(const Rect& area, std::vector<Collider2D*>& out) const;

  // Called by bodies and colliders.
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void Register(RigidBody2D& body);
  void Unregister(RigidBody2D& body);
  void ColliderEnabled(Collider2D& collider);
  void ColliderDisabled(Collider2D& collider);
  // The collider's shape or its place must be taken again at the next step.
  void Invalidate(Collider2D& collider);
  void ApplyBodySettings(RigidBody2D& body);

  // Called by DrawnPoses: every body that moved in the last step and has not been put anywhere
  // since is shown `fraction` of the way from its pose before that step to its pose after it;
  // ShowTruePoses puts back exactly what was there. Nested calls show and restore once.
  void ShowDrawnPoses(float fraction);
  void ShowTruePoses();

 private:
  struct Contact {
    Collider2D* a;  // the one created first
    Collider2D* b;
    unsigned long long sa;  // creation sequences: the sort key, stable from run to run
    unsigned long long sb;
    bool trigger;
    bool announced;  // the enter has been delivered
    Vec2 point;
    Vec2 normal;  // from a towards b
    int points;
  };
  struct Event {
    Contact contact;
    bool enter;
  };
  // A live collider with the transform state its Box2D shape was built from; kept apart from
  // the components so the per-step check for moves reads one small array.
  struct Watch {
    Collider2D* collider;
    const Transform* transform;
    unsigned long long version;
    const Transform* parent;
  };
  // A body's transform while it shows its drawn pose: what to put back.
  struct Shown {
    Transform* transform;
    Vec3 localPosition;
    float localRotation;
    int depth;  // ancestors; parents are placed before their children
    Vec3 drawnPosition;
    float drawnRotation;
    bool turns;
  };
  struct Receiver {
    Component* component;
    Collider2D* own;
    Collider2D* other;
    int side;
  };

  void Sync();
  void SyncBody(RigidBody2D& body);
  void SyncCollider(Watch& watch);
  void Unwatch(Collider2D& collider);
  void ApplyMass(RigidBody2D& body);
  void AttachCollider(Collider2D& collider, RigidBody2D* body);
  void DetachColliders(RigidBody2D& body);
  void DestroyFixture(Collider2D& collider);
  void DestroyStaticBody(Collider2D& collider);
  void MarkSubtree(Object& root);
  void FindKinematicPairs();
  void CollectBox2DContacts();
  void Diff();
  void WriteBack();
  void Dispatch();
  void Deliver(const Event& e);
  void AddReceivers(Collider2D& own, Collider2D& other, int side);
  void Purge(const Collider2D& collider);
  void AddFound(Collider2D* x, Collider2D* y, bool trigger, Vec2 point, Vec2 normal, int points);
  Contact* FindContact(const Contact& key);

  Engine& engine_;
  std::unique_ptr<b2World> world_;
  std::vector<Collider2D*> colliders_;
  std::vector<Watch> watched_;
  std::vector<Collider2D*> retired_;
  std::vector<RigidBody2D*> bodies_;
  std::vector<Contact> contacts_;  // sorted by (sa, sb, trigger)
  std::vector<Contact> found_;     // this step's touching pairs
  std::vector<Contact> merged_;
  std::vector<Contact> enters_;
  std::vector<Event> events_;  // waiting to be delivered
  std::vector<Receiver> receivers_;
  unsigned long long purges_ = 0;  // colliders forgotten so far
  bool unloading_ = false;
  bool dispatching_ = false;
  std::vector<Shown> shown_;
  int drawnDepth_ = 0;
  float stepSeconds_ = Engine::kFixedStep;
};

}  // namespace engine
