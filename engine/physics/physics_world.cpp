/*
 * Drives a Box2D world from the engine's transforms and turns its contacts into component
 * callbacks. A fixed step brings bodies and fixtures up to date, lets Box2D move them, compares
 * the touching pairs with the previous ones, writes the poses back and then tells the components.
 * Colliders and bodies are held as raw pointers, so each has to unregister before it is freed.
 * Transform versions decide what needs syncing. Between steps, blended poses can be put into the
 * transforms for drawing and taken out again.
 */
#include "engine/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigid_body_2d.hpp"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D cannot build a polygon thinner than its welding tolerance; a zero-sized box still
// has to stand somewhere, so it gets this much.
constexpr float kMinHalfExtent = 0.005f;
constexpr float kMinRadius = 0.001f;
// Recomputed shapes that differ by less than this are the same (rounding of the transform chain).
constexpr float kShapeTolerance = 1e-5f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

bool Near(float a, float b) { return std::fabs(a - b) <= kShapeTolerance; }
bool Near(Vec2 a, Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

// Takes `item` out of `registry` in constant time: the last entry moves into its place and learns
// its new index (each entry keeps its own in `index`).
template <class T>
void SwapRemove(std::vector<T*>& registry, T& item, size_t T::*index) {
  const size_t i = item.*index;
  // Nothing happens when the slot does not hold the item. If the item is itself the last entry, it
  // is assigned to its own slot and then popped.
  if (i < registry.size() && registry[i] == &item) {
    registry[i] = registry.back();
    registry[i]->*index = i;
    registry.pop_back();
  }
}

// A difference found here costs a new fixture, and with the old one go Box2D's contacts on it.
bool SameShape(const Collider2D::WorldShape& a, const Collider2D::WorldShape& b) {
  return a.circle == b.circle && Near(a.center, b.center) && Near(a.halfExtents, b.halfExtents) &&
         Near(a.angle, b.angle) && Near(a.radius, b.radius);
}

// Relies on SyncCollider, which stores the collider's address in each fixture it creates.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Diff and FindContact both depend on this order. The trigger flag is part of the key, so a
// touching pair whose collider turns into a trigger ends as a collision and begins as a trigger
// contact.
bool KeyLess(unsigned long long sa1, unsigned long long sb1, bool t1, unsigned long long sa2, unsigned long long sb2,
             bool t2) {
  if (sa1 != sa2) return sa1 < sa2;
  if (sb1 != sb2) return sb1 < sb2;
  return t1 < t2;
}

bool RunsBefore(const Component* a, const Component* b) {
  if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
  return a->CreationSequence() < b->CreationSequence();
}

// An inactive object hears nothing, not even an exit. The component's own enabled flag plays no
// part.
bool Receives(const Component& c) {
  const Object& o = c.GetObject();
  return !c.IsDestroyed() && !o.IsDestroyed() && o.ActiveInHierarchy();
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), world_(std::make_unique<b2World>(b2Vec2(kGravity.x, kGravity.y))) {
  // Sleeping bodies keep stale contacts when a static collider is moved away from them.
  world_->SetAllowSleeping(false);
  // Starting capacities, not limits; the vectors still grow past them.
  colliders_.reserve(1024);
  watched_.reserve(1024);
  retired_.reserve(256);
  bodies_.reserve(128);
  shown_.reserve(128);
  contacts_.reserve(256);
  found_.reserve(256);
  merged_.reserve(256);
  enters_.reserve(128);
  events_.reserve(256);
  receivers_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders and bodies may outlive the world. With world_ cleared, a collider's destructor skips
  // Unregister, and the Box2D pointers must go because the fixtures and bodies are freed along
  // with the b2World.
  for (Collider2D* c : colliders_) {
    c->world_ = nullptr;
    c->fixture_ = nullptr;
    c->staticBody_ = nullptr;
    c->body_ = nullptr;
  }
  for (RigidBody2D* b : bodies_) {
    b->world_ = nullptr;
    b->body_ = nullptr;
    b->colliders_.clear();
  }
}

// ---------------------------------------------------------------- registry

void PhysicsWorld::Register(Collider2D& c) {
  // The slot the pointer is about to take; SwapRemove finds it by this index.
  c.registryIndex_ = colliders_.size();
  colliders_.push_back(&c);
}

// Fills the gap with the last entry and corrects that collider's index. When c is itself the last
// entry, the correction writes to c, so setting kNotWatched has to come last.
void PhysicsWorld::Unwatch(Collider2D& c) {
  const size_t i = c.watchIndex_;
  if (i == Collider2D::kNotWatched) return;
  watched_[i] = watched_.back();
  watched_[i].collider->watchIndex_ = i;
  watched_.pop_back();
  c.watchIndex_ = Collider2D::kNotWatched;
}

// A version of all ones stands for "out of date": the next Sync finds a mismatch and runs
// SyncCollider. An unwatched collider needs no mark, since ColliderEnabled adds it with the same
// value.
void PhysicsWorld::Invalidate(Collider2D& c) {
  if (c.watchIndex_ != Collider2D::kNotWatched) watched_[c.watchIndex_].version = ~0ull;
}

// Contacts and queued events go first, so that no callback reaches the freed collider. The fixture
// goes before AttachCollider clears body_, because DestroyFixture marks the mass of that body as
// dirty.
void PhysicsWorld::Unregister(Collider2D& c) {
  Purge(c);
  Unwatch(c);
  if (c.retired_) {
    retired_.erase(std::remove(retired_.begin(), retired_.end(), &c), retired_.end());
    c.retired_ = false;
  }
  DestroyFixture(c);
  DestroyStaticBody(c);
  AttachCollider(c, nullptr);
  SwapRemove(colliders_, c, &Collider2D::registryIndex_);
  c.world_ = nullptr;
}

void PhysicsWorld::Register(RigidBody2D& b) {
  b.registryIndex_ = bodies_.size();
  bodies_.push_back(&b);
  // Colliders already on this subtree now ride on the new body.
  MarkSubtree(b.GetObject());
}

void PhysicsWorld::Unregister(RigidBody2D& b) {
  // Comes before DestroyBody, which frees the body's fixtures as well; the colliders would be left
  // with pointers to them.
  DetachColliders(b);
  if (b.body_ != nullptr) {
    world_->DestroyBody(b.body_);
    b.body_ = nullptr;
  }
  SwapRemove(bodies_, b, &RigidBody2D::registryIndex_);
  b.world_ = nullptr;
}

// Makes the watched colliders of the tree look up their nearest body again. Adding a body
// component writes no transform, so Sync would otherwise pass them over.
void PhysicsWorld::MarkSubtree(Object& root) {
  for (const auto& comp : root.Components()) {
    if (auto* c = dynamic_cast<Collider2D*>(comp.get())) Invalidate(*c);
  }
  for (Transform* child : root.GetTransform().Children()) MarkSubtree(child->GetObject());
}

void PhysicsWorld::ColliderEnabled(Collider2D& c) {
  if (c.watchIndex_ != Collider2D::kNotWatched) return;
  c.watchIndex_ = watched_.size();
  watched_.push_back({&c, &c.GetTransform(), ~0ull, nullptr});
}

void PhysicsWorld::ColliderDisabled(Collider2D& c) {
  Unwatch(c);
  // The flag keeps a collider from being listed twice when it is switched off, on and off again
  // between two syncs.
  if (!c.retired_) {
    c.retired_ = true;
    retired_.push_back(&c);
  }
  // The fixture goes at the next sync; the contacts end now, so that a collider that is freed
  // before the next step is never reached through them.
  auto gone = [&](const Contact& k) {
    if (k.a != &c && k.b != &c) return false;
    // Only a contact whose enter was told owes an exit. During a scene unload no exit is queued,
    // but the contact is still removed.
    if (k.announced && !unloading_) events_.push_back({k, false});
    return true;
  };
  std::erase_if(contacts_, gone);
}

void PhysicsWorld::Purge(const Collider2D& c) {
  // Unlike disabling, purging also drops queued events and tells nobody. The counter lets a
  // Deliver in progress notice that its receiver list may be stale.
  ++purges_;
  std::erase_if(contacts_, [&](const Contact& k) { return k.a == &c || k.b == &c; });
  std::erase_if(events_, [&](const Event& e) { return e.contact.a == &c || e.contact.b == &c; });
}

void PhysicsWorld::ApplyBodySettings(RigidBody2D& b) {
  b.settingsDirty_ = false;
  if (b.body_ == nullptr) return;
  const b2BodyType type = b.type_ == RigidBody2D::BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody;
  if (b.body_->GetType() != type) b.body_->SetType(type);
  b.body_->SetFixedRotation(b.freezeRotation_);
  b.body_->SetGravityScale(b.gravityScale_);
  // Box2D recomputes the mass from the shapes when the type or the fixed rotation changes, so the
  // component's mass has to be put in again.
  b.massDirty_ = true;
}

// ---------------------------------------------------------------- bringing Box2D up to date

void PhysicsWorld::AttachCollider(Collider2D& c, RigidBody2D* body) {
  // Keeps both directions in step: the collider's body_ and the body's list of colliders change
  // together. A null body leaves the collider on no list.
  if (c.body_ == body) return;
  if (c.body_ != nullptr) {
    auto& list = c.body_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
  }
  c.body_ = body;
  if (body != nullptr) body->colliders_.push_back(&c);
}

// Clears body_ directly and empties the list after the loop; AttachCollider would erase from the
// list while it is being walked.
void PhysicsWorld::DetachColliders(RigidBody2D& b) {
  for (Collider2D* c : b.colliders_) {
    DestroyFixture(*c);
    c->body_ = nullptr;
    Invalidate(*c);
  }
  b.colliders_.clear();
}

void PhysicsWorld::DestroyFixture(Collider2D& c) {
  if (c.fixture_ == nullptr) return;
  c.fixture_->GetBody()->DestroyFixture(c.fixture_);
  c.fixture_ = nullptr;
  // Box2D recomputes the body's mass from the shapes that are left, so ApplyMass has to run again.
  if (c.body_ != nullptr) c.body_->massDirty_ = true;
}

void PhysicsWorld::DestroyStaticBody(Collider2D& c) {
  if (c.staticBody_ == nullptr) return;
  // DestroyBody would free the fixture too; taking it down first leaves no pointer to it in the
  // collider.
  DestroyFixture(c);
  world_->DestroyBody(c.staticBody_);
  c.staticBody_ = nullptr;
}

// Brings one Box2D body in line with its component. A destroyed component loses its body, an
// inactive one keeps it switched off, and a missing body is created from the transform. An
// existing body is moved only when the transform was written or reparented since the last sync.
void PhysicsWorld::SyncBody(RigidBody2D& b) {
  if (b.IsDestroyed()) {
    // Its colliders fall to a body further up, or become static.
    DetachColliders(b);
    if (b.body_ != nullptr) {
      world_->DestroyBody(b.body_);
      b.body_ = nullptr;
    }
    return;
  }
  Transform& t = b.GetTransform();
  if (!b.GetObject().ActiveInHierarchy()) {
    if (b.body_ != nullptr && b.simulated_) {
      b.body_->SetEnabled(false);
      b.simulated_ = false;
    }
    return;
  }
  if (b.body_ == nullptr) {
    b2BodyDef def;
    def.type = b.type_ == RigidBody2D::BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody;
    def.position = ToB2(t.Position().xy());
    def.angle = t.Rotation() * kDegToRad;
    def.linearVelocity = ToB2(b.velocity_);
    def.gravityScale = b.gravityScale_;
    def.fixedRotation = b.freezeRotation_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    b.body_ = world_->CreateBody(&def);
    b.simulated_ = true;
    b.settingsDirty_ = false;
    b.massDirty_ = true;
    b.syncedVersion_ = t.Version();
    b.syncedParent_ = t.Parent();
    // WriteBack compares the body with these values to see whether a step moved it.
    b.writtenPosition_ = FromB2(def.position);
    b.writtenAngle_ = def.angle;
    return;
  }
  if (!b.simulated_) {
    b.body_->SetEnabled(true);
    b.simulated_ = true;
  }
  if (b.settingsDirty_) ApplyBodySettings(b);
  const unsigned long long v = t.Version();
  if (v != b.syncedVersion_ || t.Parent() != b.syncedParent_) {
    // Someone wrote the transform: the body jumps there, keeping its velocity.
    const Vec2 p = t.Position().xy();
    // With frozen rotation the body keeps its angle when the object is turned. The turn goes into
    // the fixture instead, because SyncCollider measures the collider's angle against the body's.
    const float angle = b.freezeRotation_ ? b.body_->GetAngle() : t.Rotation() * kDegToRad;
    b.body_->SetTransform(ToB2(p), angle);
    b.syncedVersion_ = v;
    b.syncedParent_ = t.Parent();
    b.writtenPosition_ = p;
    b.writtenAngle_ = angle;
  }
}

// Chooses the collider's owner, which is the nearest body or a static body of its own, expresses
// the wanted shape in the owner's frame and builds a new fixture only when that shape differs. A
// collider that moves along with its body keeps the same relative shape and so its fixture.
void PhysicsWorld::SyncCollider(Watch& w) {
  Collider2D& c = *w.collider;
  const Transform& t = *w.transform;
  const unsigned long long v = t.Version();

  RigidBody2D* rb = c.GetObject().GetComponentInParent<RigidBody2D>();
  if (rb != nullptr && rb->body_ == nullptr) rb = nullptr;  // not awake yet: static until it is
  if (rb != c.body_) {
    DestroyFixture(c);
    AttachCollider(c, rb);
  }
  if (rb != nullptr) DestroyStaticBody(c);

  Collider2D::WorldShape want = c.ComputeWorldShape();
  // Clamped before the comparison below, so that a zero-sized box equals the clamped shape stored
  // last time and is not rebuilt at each sync.
  want.halfExtents = {std::max(std::fabs(want.halfExtents.x), kMinHalfExtent),
                      std::max(std::fabs(want.halfExtents.y), kMinHalfExtent)};
  want.radius = std::max(std::fabs(want.radius), kMinRadius);
  b2Body* owner = nullptr;
  if (rb != nullptr) {
    owner = rb->body_;
    const b2Transform xf = owner->GetTransform();
    // From world to body frame: a centre at (5, 2) on an unturned body at (3, 2) becomes (2, 0).
    want.center = FromB2(b2MulT(xf, ToB2(want.center)));
    want.angle -= owner->GetAngle();
  } else {
    // The static body carries the whole pose and the fixture sits at its origin. Moving a static
    // collider therefore moves the body and keeps the fixture.
    const Vec2 pose = want.center;
    const float angle = want.angle;
    want.center = {};
    want.angle = 0;
    if (c.staticBody_ == nullptr) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = ToB2(pose);
      def.angle = angle;
      c.staticBody_ = world_->CreateBody(&def);
    } else if (!Near(pose, c.staticPosition_) || !Near(angle, c.staticAngle_)) {
      c.staticBody_->SetTransform(ToB2(pose), angle);
    }
    c.staticPosition_ = pose;
    c.staticAngle_ = angle;
    owner = c.staticBody_;
  }

  // The dirty flag also covers what the shape does not show, such as a solid collider turned into
  // a trigger.
  if (c.fixture_ == nullptr || c.shapeDirty_ || !SameShape(want, c.fixtureShape_)) {
    DestroyFixture(c);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (want.circle) {
      circle.m_p = ToB2(want.center);
      circle.m_radius = want.radius;
      def.shape = &circle;
    } else {
      box.SetAsBox(want.halfExtents.x, want.halfExtents.y, ToB2(want.center), want.angle);
      def.shape = &box;
    }
    // Triggers weigh nothing, so a sensor on a child does not shift the body's centre of mass.
    def.density = c.trigger_ ? 0.0f : 1.0f;
    def.isSensor = c.trigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = owner->CreateFixture(&def);
    c.fixtureShape_ = want;
    if (rb != nullptr) rb->massDirty_ = true;
  }
  c.shapeDirty_ = false;
  // From here on Sync skips this collider until its transform's version or parent differs from
  // these.
  w.version = v;
  w.parent = t.Parent();
}

void PhysicsWorld::ApplyMass(RigidBody2D& b) {
  b.massDirty_ = false;
  if (b.body_ == nullptr || b.type_ != RigidBody2D::BodyType::Dynamic) return;
  // Box2D derives mass from the shapes' areas; the body's mass is set instead, keeping the
  // shapes' centre and scaling their inertia.
  b.body_->ResetMassData();
  b2MassData md;
  b.body_->GetMassData(&md);
  const float cc = b2Dot(md.center, md.center);
  if (md.mass > 0) {
    // Box2D takes inertia about the body's origin. The part about the centre of mass scales with
    // the mass, and mass times squared distance moves it back to the origin. Shapes with mass 2,
    // inertia 5 and a centre 1 away have a central part of 3; a wanted mass of 4 gives 3 * 2 + 4 *
    // 1 = 10.
    const float centralI = md.I - md.mass * cc;
    md.I = centralI * (b.mass_ / md.mass) + b.mass_ * cc;
  } else {
    // The shapes gave no mass, as when all are triggers: the mass sits at the origin, and with
    // zero inertia Box2D does not turn the body through torques.
    md.center.SetZero();
    md.I = 0;
  }
  md.mass = b.mass_;
  b.body_->SetMassData(&md);
}

// Bodies go first, because colliders look them up and are placed relative to them. Mass, forces
// and move targets come last, once the fixtures are in place.
void PhysicsWorld::Sync() {
  for (RigidBody2D* b : bodies_) SyncBody(*b);
  for (Collider2D* c : retired_) {
    c->retired_ = false;
    if (c->live_) continue;  // enabled again since
    DestroyFixture(*c);
    DestroyStaticBody(*c);
  }
  retired_.clear();
  const size_t n = watched_.size();
  for (size_t i = 0; i < n; ++i) {
    // The transforms lie all over the heap; ask for the next ones early.
    if (i + 8 < n) __builtin_prefetch(watched_[i + 8].transform);
    Watch& w = watched_[i];
    // An untouched transform costs just this comparison. A new parent can mean a new body, so it
    // counts as a change like a new version.
    if (w.transform->Version() == w.version && w.transform->Parent() == w.parent) continue;
    SyncCollider(w);
  }
  for (RigidBody2D* b : bodies_) {
    if (b->body_ == nullptr || !b->simulated_) continue;
    if (b->massDirty_) ApplyMass(*b);
    const bool dynamic = b->type_ == RigidBody2D::BodyType::Dynamic;
    if (dynamic && (b->force_.x != 0 || b->force_.y != 0)) b->body_->ApplyForceToCenter(ToB2(b->force_), true);
    if (b->hasMoveTarget_) {
      // Arrive at the target at the end of the step: the velocity that gets there, less what
      // gravity and forces will add during it.
      const b2Vec2 p = b->body_->GetPosition();
      // With a step of 0.02 s, a body at x = 1 and a target at x = 1.5 need a velocity of 25. A
      // vertical acceleration of -10 then raises the y velocity by 0.2, which cancels what the
      // step will take away.
      b2Vec2 need = (1.0f / stepSeconds_) * (ToB2(b->moveTarget_) - p);
      if (dynamic) {
        const b2Vec2 accel = b->gravityScale_ * ToB2(kGravity) + (1.0f / b->mass_) * ToB2(b->force_);
        need -= stepSeconds_ * accel;
      }
      // WriteBack restores this after the step, so the speed needed to reach the target does not
      // carry on into the next one.
      b->velocityBeforeMove_ = FromB2(b->body_->GetLinearVelocity());
      b->restoreVelocity_ = true;
      b->body_->SetLinearVelocity(need);
      b->hasMoveTarget_ = false;
    }
  }
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::AddFound(Collider2D* x, Collider2D* y, bool trigger, Vec2 point, Vec2 normal, int points) {
  Contact k{x, y, x->CreationSequence(), y->CreationSequence(), trigger, false, point, normal, points};
  // The older collider becomes side a, so a pair has one key whichever way round it was found. The
  // normal runs from a to b and has to turn with the swap.
  if (k.sa > k.sb) {
    std::swap(k.a, k.b);
    std::swap(k.sa, k.sb);
    k.normal = -k.normal;
  }
  found_.push_back(k);
}

// Box2D answers from the enlarged boxes of its tree, so the result can hold colliders whose shapes
// lie just outside the area. It reflects the fixtures as they stand, without syncing transforms
// written since.
void PhysicsWorld::QueryArea(const Rect& area, std::vector<Collider2D*>& out) const {
  struct Query : b2QueryCallback {
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
      out->push_back(ColliderOf(f));
      return true;
    }
  };
  out.clear();
  Query q;
  q.out = &out;
  b2AABB box;
  box.lowerBound = ToB2(area.min);
  box.upperBound = ToB2(area.max);
  world_->QueryAABB(&q, box);
}

// Box2D makes contacts only where at least one body is dynamic. Trigger overlaps between kinematic
// bodies, or of a kinematic body with a static collider, are therefore searched here: the tree
// gives candidates and b2TestOverlap decides.
void PhysicsWorld::FindKinematicPairs() {
  struct Query : b2QueryCallback {
    PhysicsWorld* world;
    Collider2D* self;
    b2Fixture* fixture;
    bool ReportFixture(b2Fixture* f) override {
      if (f == fixture) return true;
      b2Body* ob = f->GetBody();
      b2Body* mb = fixture->GetBody();
      if (ob == mb || ob->GetType() == b2_dynamicBody) return true;  // Box2D pairs those itself
      Collider2D* other = ColliderOf(f);
      if (!self->trigger_ && !other->trigger_) return true;  // kinematic solids push nothing
      // Two kinematic bodies find each other twice; keep one.
      if (ob->GetType() == b2_kinematicBody && other->CreationSequence() < self->CreationSequence()) return true;
      if (!b2TestOverlap(fixture->GetShape(), 0, f->GetShape(), 0, mb->GetTransform(), ob->GetTransform())) return true;
      world->AddFound(self, other, true, {}, {}, 0);
      return true;
    }
  };
  Query q;
  q.world = this;
  for (RigidBody2D* b : bodies_) {
    if (b->body_ == nullptr || !b->simulated_ || b->body_->GetType() != b2_kinematicBody) continue;
    for (Collider2D* c : b->colliders_) {
      if (c->fixture_ == nullptr) continue;
      q.self = c;
      q.fixture = c->fixture_;
      b2AABB box;
      c->fixture_->GetShape()->ComputeAABB(&box, b->body_->GetTransform(), 0);
      world_->QueryAABB(&q, box);
    }
  }
}

void PhysicsWorld::CollectBox2DContacts() {
  for (b2Contact* ct = world_->GetContactList(); ct != nullptr; ct = ct->GetNext()) {
    // Box2D lists a contact as soon as the enlarged boxes meet, so whether the shapes touch has to
    // be asked.
    if (!ct->IsTouching() || !ct->IsEnabled()) continue;
    b2Fixture* fa = ct->GetFixtureA();
    b2Fixture* fb = ct->GetFixtureB();
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    Vec2 point{};
    Vec2 normal{};
    int points = 0;
    // Box2D computes no contact points for sensors, so trigger pairs keep a zero point and normal.
    if (!trigger) {
      b2WorldManifold wm;
      ct->GetWorldManifold(&wm);
      points = ct->GetManifold()->pointCount;
      // Of up to two manifold points only the first is kept; the count still tells how many there
      // were.
      if (points > 0) point = FromB2(wm.points[0]);
      normal = FromB2(wm.normal);
    }
    AddFound(ColliderOf(fa), ColliderOf(fb), trigger, point, normal, points);
  }
}

// Merges two sorted lists in one pass: the contacts known so far and those just found. With A and
// B known and B and C found, A exits, B stays and C enters.
void PhysicsWorld::Diff() {
  auto less = [](const Contact& x, const Contact& y) { return KeyLess(x.sa, x.sb, x.trigger, y.sa, y.sb, y.trigger); };
  std::sort(found_.begin(), found_.end(), less);
  // A second copy of a key would find no partner in the merge and be taken for a new contact.
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const Contact& x, const Contact& y) {
                             return x.sa == y.sa && x.sb == y.sb && x.trigger == y.trigger;
                           }),
               found_.end());
  merged_.clear();
  enters_.clear();
  size_t i = 0;
  size_t j = 0;
  while (i < contacts_.size() || j < found_.size()) {
    if (j == found_.size() || (i < contacts_.size() && less(contacts_[i], found_[j]))) {
      if (contacts_[i].announced) events_.push_back({contacts_[i], false});
      ++i;
    } else if (i == contacts_.size() || less(found_[j], contacts_[i])) {
      merged_.push_back(found_[j]);
      enters_.push_back(found_[j]);
      ++j;
    } else {
      // The old entry is kept, with its announced flag and the point and normal from when the
      // contact began.
      merged_.push_back(contacts_[i]);
      ++i;
      ++j;
    }
  }
  contacts_.swap(merged_);
  // Queued after the exits, so a body that passes from one trigger to the next hears of leaving
  // first.
  for (const Contact& k : enters_) events_.push_back({k, true});
  found_.clear();
}

void PhysicsWorld::WriteBack() {
  for (RigidBody2D* b : bodies_) {
    if (b->body_ == nullptr || !b->simulated_) continue;
    if (b->restoreVelocity_) {
      b->body_->SetLinearVelocity(ToB2(b->velocityBeforeMove_));
      b->restoreVelocity_ = false;
    }
    // A force counts for one step only and has to be given again for the next.
    b->force_ = {};
    const Vec2 p = FromB2(b->body_->GetPosition());
    const float angle = b->body_->GetAngle();
    Transform& t = b->GetTransform();
    // A body that did not move leaves its transform unwritten, so no version grows and the next
    // Sync can skip its colliders.
    if (p == b->writtenPosition_ && angle == b->writtenAngle_) continue;
    t.SetPosition(Vec3(p, t.Position().z));
    if (!b->freezeRotation_ && angle != b->writtenAngle_) t.SetRotation(angle * kRadToDeg);
    b->writtenPosition_ = p;
    b->writtenAngle_ = angle;
    // The writes above changed the version; recording it keeps the next SyncBody from taking them
    // for a teleport.
    b->syncedVersion_ = t.Version();
    // Its colliders moved with it; their shapes relative to the body did not change.
    for (Collider2D* c : b->colliders_) {
      if (c->fixture_ == nullptr || c->watchIndex_ == Collider2D::kNotWatched) continue;
      Watch& w = watched_[c->watchIndex_];
      // A pending invalidation must survive: overwriting it with the current version would lose
      // the sync it asks for.
      if (w.version != ~0ull) w.version = w.transform->Version();
    }
  }
}

// The binary search needs contacts_ sorted by KeyLess; Diff builds it that way and erasing keeps
// the order. The returned pointer holds only until contacts_ next changes.
PhysicsWorld::Contact* PhysicsWorld::FindContact(const Contact& key) {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, [](const Contact& x, const Contact& y) {
    return KeyLess(x.sa, x.sb, x.trigger, y.sa, y.sb, y.trigger);
  });
  if (it == contacts_.end() || it->sa != key.sa || it->sb != key.sb || it->trigger != key.trigger) return nullptr;
  return &*it;
}

// Solid and trigger contacts both count, as of the last step and less those ended since by
// disabling or freeing a collider.
bool PhysicsWorld::AreTouching(const Collider2D& a, const Collider2D& b) const {
  for (const Contact& k : contacts_) {
    if ((k.a == &a && k.b == &b) || (k.a == &b && k.b == &a)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- telling the components

void PhysicsWorld::AddReceivers(Collider2D& own, Collider2D& other, int side) {
  // The collider's own object hears of the contact, and so does the object that carries its body
  // when that is another one.
  Object& o = own.GetObject();
  for (const auto& comp : o.Components()) receivers_.push_back({comp.get(), &own, &other, side});
  // A destroyed body can still be linked until the next sync. The search through the parents
  // passes over it and may find a live one further up.
  RigidBody2D* rb = own.body_ != nullptr && !own.body_->IsDestroyed() ? own.body_ : own.AttachedRigidbody();
  if (rb != nullptr && &rb->GetObject() != &o) {
    for (const auto& comp : rb->GetObject().Components()) receivers_.push_back({comp.get(), &own, &other, side});
  }
}

void PhysicsWorld::Deliver(const Event& e) {
  if (e.enter) {
    Contact* k = FindContact(e.contact);
    // Gone already: one of the two was disabled by an earlier handler of this step.
    if (k == nullptr || k->announced) return;
    // Marked before any handler runs: if one of them disables a collider of this pair,
    // ColliderDisabled sees the flag and queues the exit that is now owed.
    k->announced = true;
  } else if (!e.contact.announced) {
    return;
  }
  Collider2D& a = *e.contact.a;
  Collider2D& b = *e.contact.b;
  receivers_.clear();
  const bool oneTrigger = a.trigger_ != b.trigger_;
  // The trigger's side first, so a pickup sees the player as it is before the player reacts.
  const bool bFirst = oneTrigger && b.trigger_;
  AddReceivers(a, b, bFirst ? 1 : 0);
  AddReceivers(b, a, bFirst ? 0 : 1);
  std::sort(receivers_.begin(), receivers_.end(), [oneTrigger](const Receiver& x, const Receiver& y) {
    // With exactly one trigger the side decides before the execution order. With two triggers or
    // two solids the receivers of both sides are mixed by execution order alone.
    if (oneTrigger && x.side != y.side) return x.side < y.side;
    return RunsBefore(x.component, y.component);
  });

  const char* moment = e.contact.trigger ? (e.enter ? "OnTriggerEnter" : "OnTriggerExit")
                                         : (e.enter ? "OnCollisionEnter" : "OnCollisionExit");
  // Handlers may add components (the list may grow), deactivate or destroy objects: each
  // receiver is checked again just before it is told.
  const size_t n = receivers_.size();
  const unsigned long long purges = purges_;
  for (size_t i = 0; i < n; ++i) {
    // A collider was freed under us (a scene replaced at once from a handler): the rest of
    // this list may point at freed components.
    if (purges_ != purges) return;
    const Receiver r = receivers_[i];
    if (!Receives(*r.component)) continue;
    // A handler that throws is reported, and the remaining receivers are still told.
    try {
      if (e.contact.trigger) {
        if (e.enter) {
          r.component->OnTriggerEnter(*r.other);
        } else {
          r.component->OnTriggerExit(*r.other);
        }
      } else {
        Collision2D col;
        col.collider = r.other;
        col.rigidbody = r.other->body_ != nullptr ? r.other->body_ : r.other->AttachedRigidbody();
        col.thisCollider = r.own;
        col.contactCount = e.contact.points;
        col.point = e.contact.point;
        // The stored normal runs from a to b, so side b gets it reversed and both see it pointing
        // at the other.
        col.normal = r.own == e.contact.a ? e.contact.normal : -e.contact.normal;
        if (e.enter) {
          r.component->OnCollisionEnter(col);
        } else {
          r.component->OnCollisionExit(col);
        }
      }
    } catch (const std::exception& ex) {
      engine_.ReportException(*r.component, moment, ex.what());
    } catch (...) {
      engine_.ReportException(*r.component, moment, "unknown exception");
    }
  }
}

void PhysicsWorld::Dispatch() {
  // A handler that leads back here returns at once; the loop already running picks up whatever was
  // queued.
  if (dispatching_) return;
  dispatching_ = true;
  // Handlers may end contacts, which appends to the list; those are told in this pass too.
  for (size_t i = 0; i < events_.size(); ++i) {
    // Copied, because an event appended by a handler can move the vector's storage while this one
    // is still in use.
    const Event e = events_[i];
    Deliver(e);
  }
  events_.clear();
  dispatching_ = false;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::FixedStep(float stepSeconds) {
  // Set before Sync, which divides by it to turn move targets into velocities; it has to be
  // greater than 0.
  stepSeconds_ = stepSeconds;
  Sync();
  // Where each body starts this step, teleports and first steps included: drawing blends from
  // here, so a body put somewhere never slides there from where it was.
  const unsigned long long step = engine_.PhysicsStepCount() + 1;
  for (RigidBody2D* b : bodies_) {
    if (b->body_ == nullptr || !b->simulated_) continue;
    b->stepStartPosition_ = b->writtenPosition_;
    b->stepStartAngle_ = b->writtenAngle_;
    b->steppedAt_ = step;
  }
  // Positions at the start of the step, as Box2D's own contact update uses them.
  FindKinematicPairs();
  world_->Step(stepSeconds, kVelocityIterations, kPositionIterations);
  CollectBox2DContacts();
  Diff();
  // Runs before Dispatch, so handlers read the transforms as the step left them, and what they
  // write counts as a new write at the next Sync.
  WriteBack();
  Dispatch();
}

// ---------------------------------------------------------------- drawn poses

void PhysicsWorld::ShowDrawnPoses(float fraction) {
  // Calls may nest: only the outermost one blends, and only its matching ShowTruePoses restores.
  if (drawnDepth_++ > 0) return;
  // The list holds raw transform pointers, so the objects in it must not be freed before
  // ShowTruePoses.
  shown_.clear();
  const unsigned long long lastStep = engine_.PhysicsStepCount();
  bool nested = false;
  for (RigidBody2D* b : bodies_) {
    if (b->IsDestroyed() || b->body_ == nullptr || !b->simulated_ || b->steppedAt_ != lastStep) continue;
    Transform& t = b->GetTransform();
    // Written since the step (a teleport, a respawn): shown where it was put.
    if (t.Version() != b->syncedVersion_ || t.Parent() != b->syncedParent_) continue;
    const bool turns = !b->freezeRotation_ && b->stepStartAngle_ != b->writtenAngle_;
    if (b->stepStartPosition_ == b->writtenPosition_ && !turns) continue;
    // Fraction 0 gives the start of the step and 1 its end: from x = 2 to x = 4, a fraction of
    // 0.25 draws 2.5.
    const Vec2 p = b->stepStartPosition_ + (b->writtenPosition_ - b->stepStartPosition_) * fraction;
    const float angle = b->stepStartAngle_ + (b->writtenAngle_ - b->stepStartAngle_) * fraction;
    int depth = 0;
    for (const Transform* up = t.Parent(); up != nullptr; up = up->Parent()) ++depth;
    nested = nested || depth > 0;
    // The local pose is saved as stored and not recomputed later, so restoring it brings no
    // rounding drift.
    shown_.push_back({&t, t.localPosition_, t.localRotation_, depth, Vec3(p, t.Position().z), angle * kRadToDeg, turns});
  }
  if (nested) {
    // Parents before children: a child's local pose is worked out from its parent, which must
    // already stand at its drawn pose.
    std::stable_sort(shown_.begin(), shown_.end(), [](const Shown& x, const Shown& y) { return x.depth < y.depth; });
  }
  // Straight into the fields: the version stays, so physics sees no write and nothing is synced.
  for (Shown& s : shown_) {
    Transform& t = *s.transform;
    const Transform* parent = t.Parent();
    t.localPosition_ = parent == nullptr ? s.drawnPosition : parent->InverseTransformPoint(s.drawnPosition);
    if (s.turns) t.localRotation_ = parent == nullptr ? s.drawnRotation : s.drawnRotation - parent->Rotation();
  }
}

void PhysicsWorld::ShowTruePoses() {
  // A call without a matching ShowDrawnPoses does nothing, and the inner calls of a nest only
  // count down.
  if (drawnDepth_ == 0 || --drawnDepth_ > 0) return;
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    it->transform->localPosition_ = it->localPosition;
    it->transform->localRotation_ = it->localRotation;
  }
  shown_.clear();
}

void PhysicsWorld::LateFrame(float, double) {
  // Exits queued outside a step, as when a collider is disabled during an update, are told here
  // without waiting for the next step.
  if (!events_.empty()) Dispatch();
}

// Until SceneUnloadEnd, ColliderDisabled removes contacts without queuing exits, so taking a scene
// down does not set off a round of exit callbacks.
void PhysicsWorld::SceneUnloadBegin() { unloading_ = true; }

void PhysicsWorld::SceneUnloadEnd() { unloading_ = false; }

}  // namespace engine
