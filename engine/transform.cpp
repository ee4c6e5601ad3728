/*
 * Converts between an object's local position, rotation and scale and their world values, and
 * keeps parent and child links in step. Points pass through affine maps multiplied along the
 * parent chain on each call, while world rotation is a sum of angles and world scale a product per
 * axis. World values are not stored, so a parent's move shows in its children at the next read.
 */
#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/object.hpp"

namespace engine {

namespace {
// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty; z adds up along the chain.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

  // Scales first, then rotates, then moves. With 90 degrees and scale (2, 3), a = 0, b = 2, c =
  // -3, d = 0, so the point (1, 0) lands at (0, 2) plus the position.
  static Affine Of(Vec3 position, float degrees, Vec3 scale) {
    const float r = degrees * kDegToRad;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y, position.z};
  }
  // The right-hand map is applied first, hence parent * local in WorldOf.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, tz + o.tz};
  }
  Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
  Vec3 ApplyInverse(Vec3 p) const {
    const float det = a * d - b * c;
    // A zero scale on x or y flattens the plane and has no inverse; x and y become 0 instead of a
    // division by zero.
    if (det == 0) return {0, 0, p.z - tz};
    const float x = p.x - tx;
    const float y = p.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det, p.z - tz};
  }
};

Affine WorldOf(const Transform& t) {
  const Affine local = Affine::Of(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  return t.Parent() == nullptr ? local : WorldOf(*t.Parent()) * local;
}
}  // namespace

// Counts changes to this transform alone; its children's versions stay as they are.
void Transform::Changed() { ++version_; }

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Changed();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  Changed();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Changed();
}

Vec3 Transform::Position() const { return parent_ == nullptr ? localPosition_ : parent_->TransformPoint(localPosition_); }

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
  Changed();
}

float Transform::Rotation() const { return parent_ == nullptr ? localRotation_ : parent_->Rotation() + localRotation_; }

void Transform::SetRotation(float degrees) {
  localRotation_ = parent_ == nullptr ? degrees : degrees - parent_->Rotation();
  Changed();
}

// Ignores rotation between levels, so under a rotated parent with unequal scales it only
// approximates the real shape.
Vec3 Transform::LossyScale() const {
  if (parent_ == nullptr) return localScale_;
  const Vec3 p = parent_->LossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec3 Transform::TransformPoint(Vec3 local) const { return WorldOf(*this).Apply(local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return WorldOf(*this).ApplyInverse(world); }

void Transform::DetachFromParentList() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent != nullptr && parent->IsChildOf(*this)) return;  // would make a cycle
  // Read before detaching, because all three depend on the old parent chain.
  const Vec3 worldPos = Position();
  const float worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  DetachFromParentList();
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    if (parent_ == nullptr) {
      localScale_ = worldScale;
    } else {
      const Vec3 ps = parent_->LossyScale();
      // World scale 6 under a parent scale of 2 gives local 3; an axis the parent scales to 0 gets
      // 0.
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
    }
  }
  Changed();
  object_->GetEngine().RefreshTree(*object_);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

// Looks at direct children only, in list order, and returns null when no living one matches.
Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_) {
    if (c->object_->Name() == childName && !c->object_->IsDestroyed()) return c;
  }
  return nullptr;
}

// A transform counts as a child of itself, since the walk starts at this.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}


}  // namespace engine
