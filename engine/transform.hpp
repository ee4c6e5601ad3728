#pragma once

#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace engine {

class Object;

// Position, rotation about z (degrees) and scale of an object, relative to its parent.
// Writing a value moves the object now, with its children.
class Transform {
 public:
  explicit Transform(Object& owner) : object_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return *object_; }

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  float Rotation() const;
  void SetRotation(float degrees);
  // The world scale, as the product of the scales up the chain.
  Vec3 LossyScale() const;
  void Translate(Vec3 delta) { SetPosition(Position() + delta); }

  // A point given in this transform's local space, in world space, and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  Transform* Parent() const { return parent_; }
  // Re-parents; null detaches to the scene root. With `keepWorld` the world position, rotation
  // and scale are kept, otherwise the local values are.
  void SetParent(Transform* parent, bool keepWorld = true);
  Transform& Root();

  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int i) const { return *children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& Children() const { return children_; }
  // Room for this many children, so that holders of pooled objects take them without growing.
  void ReserveChildren(int count) { children_.reserve(static_cast<size_t>(count < 0 ? 0 : count)); }
  // The first direct child with this name, or null.
  Transform* Find(std::string_view childName) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Counts every write to this transform or an ancestor's; physics compares it to notice moves.
  // Inline: physics checks every collider's transform each step.
  unsigned long long Version() const { return parent_ == nullptr ? version_ : version_ + parent_->Version(); }

 private:
  friend class Object;
  friend class Engine;
  friend class PhysicsWorld;  // shows the drawn poses of bodies, leaving the version alone
  void Changed();
  void DetachFromParentList();

  Object* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  unsigned long long version_ = 0;
};

}  // namespace engine
