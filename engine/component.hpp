#pragma once

#include <functional>
#include <string>
#include <typeinfo>

#include "engine/coroutine.hpp"
#include "engine/object.hpp"

namespace engine {

class Collider2D;
struct Collision2D;

// The base of every behaviour placed on a scene object. The engine calls the moments below;
// docs/engine.md says when each one runs and in which order. A type may declare
// `static constexpr int executionOrder = N;` to run its moments before (negative) or after
// (positive) the others; ties run in creation order.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& GetObject() const { return *object_; }
  Transform& GetTransform() const { return object_->GetTransform(); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, not destroyed, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }
  int ExecutionOrder() const { return executionOrder_; }
  unsigned long long CreationSequence() const { return sequence_; }
  // The class name, as logs show it.
  std::string TypeName() const;
  template <class T>
  static std::string TypeNameOf() { return Demangle(typeid(T).name()); }
  static std::string Demangle(const char* mangled);

  template <class T>
  T* GetComponent() const { return object_->GetComponent<T>(); }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return object_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const { return object_->GetComponentInParent<T>(); }

  // Starts a timed sequence owned by this component: it runs at once up to its first wait and
  // is dropped when the object is deactivated or destroyed.
  SequenceId StartCoroutine(Coroutine sequence);
  void StopCoroutine(SequenceId id);
  void StopAllCoroutines();
  // Calls `fn` after `seconds` of game time. Delayed calls survive deactivation and end with
  // the component's destruction.
  void Invoke(std::function<void()> fn, float seconds);
  void CancelInvoke();

  // The moments.
  // Once the scene builder or template recipe that made it has returned (at once for a component
  // added at run time), before any Awake and whether or not its object is active: work that a
  // pooled clone's first activation, in play, would otherwise do.
  virtual void OnBuilt() {}
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider2D&) {}
  virtual void OnTriggerExit(Collider2D&) {}
  virtual void OnCollisionEnter(Collision2D&) {}
  virtual void OnCollisionExit(Collision2D&) {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class Engine;

  Object* object_ = nullptr;
  unsigned long long sequence_ = 0;
  int executionOrder_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not run since
  bool destroyed_ = false;
  bool pendingStart_ = false;
};

// Destroys one component (not its object).
void DestroyComponent(Component& component);

}  // namespace engine
