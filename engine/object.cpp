/*
 * Handles the lifetime, activity and component list of scene objects. Creation, destruction and
 * changes of activity are passed on to the engine, while the flags themselves live on the object.
 */
#include "engine/object.hpp"

#include "engine/component.hpp"
#include "engine/engine.hpp"

namespace engine {

Object::Object(Engine& engine, std::string name)
    : engine_(&engine),
      name_(std::move(name)),
      sequence_(engine.NextSequenceNumber()),
      transform_(*this),
      life_(std::make_shared<int>(0)) {}

Object::~Object() {
  // A child outliving its parent is detached; the engine frees destroyed trees together.
  for (Transform* c : transform_.children_) c->parent_ = nullptr;
  // The parent may live on, so its child list must not keep a pointer to this transform.
  transform_.DetachFromParentList();
}

Object& Object::Create(std::string name, Transform* parent) { return Engine::Current().CreateObject(std::move(name), parent); }

void Object::Destroy(Object& object) { object.engine_->DestroyObject(object); }

bool Object::ActiveInHierarchy() const {
  // One inactive or destroyed ancestor is enough to make the object inactive.
  for (const Transform* t = &transform_; t != nullptr; t = t->Parent()) {
    const Object& o = t->GetObject();
    if (!o.activeSelf_ || o.destroyed_) return false;
  }
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  // Set before the refresh, which must find the new state.
  activeSelf_ = active;
  engine_->RefreshTree(*this);
}

void Object::MarkPersistent() {
  Object& root = transform_.Root().GetObject();
  root.persistent_ = true;
}

void Object::MarkLoadingCover() {
  Object& root = transform_.Root().GetObject();
  root.cover_ = true;
}

void Object::Attach(std::unique_ptr<Component> component, int order) {
  Component& c = *component;
  // Owner, order and sequence are filled in and the component is stored before the engine hears of
  // it.
  c.object_ = this;
  c.executionOrder_ = order;
  c.sequence_ = engine_->NextSequenceNumber();
  components_.push_back(std::move(component));
  engine_->OnComponentAttached(c);
}

bool Object::IsComponentDestroyed(const Component& c) { return c.IsDestroyed(); }

}  // namespace engine
