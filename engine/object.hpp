#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/transform.hpp"

namespace engine {

class Component;
class Engine;

// A scene object: a name, a tag, an active flag, a transform and components.
// The scene owns its objects; everything else holds plain pointers or an ObjectRef.
class Object {
 public:
  Object(Engine& engine, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Creates an empty object in the current scene (or in the scene being built).
  static Object& Create(std::string name, Transform* parent = nullptr);
  // Marks the object destroyed at once (with its children and components); it is freed at the
  // end of the frame.
  static void Destroy(Object& object);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  bool IsDestroyed() const { return destroyed_; }
  bool IsPersistent() const { return persistent_; }
  // Keeps the object (its root, with the whole tree) across scene loads.
  void MarkPersistent();
  // Makes the object's tree (from its root) the loading cover of the scene it is in: when the next
  // scene is loaded in a window that readies its art over several frames, the tree stays on
  // screen and alone runs until the new scene is ready, then goes. Elsewhere it goes with its
  // scene. docs/engine.md, Scenes and loads.
  void MarkLoadingCover();
  // Part of a loading cover kept over a new scene being readied: finding skips it.
  bool IsCovering() const { return covering_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    int order = 0;
    if constexpr (requires { T::executionOrder; }) order = T::executionOrder;
    Attach(std::move(c), order);
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !IsComponentDestroyed(*c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !IsComponentDestroyed(*c)) out.push_back(t);
    }
    return out;
  }
  // This object first, then its descendants depth first. Inactive descendants are searched only
  // with `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
      if (T* t = child->GetObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.Children()) child->GetObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t != nullptr; t = t->Parent()) {
      if (T* c = t->GetObject().template GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  Engine& GetEngine() const { return *engine_; }
  // Creation order across the engine; scenes wake their objects in this order.
  unsigned long long Sequence() const { return sequence_; }
  // A token that expires when the object is destroyed (ObjectRef holds it).
  std::weak_ptr<void> LifeToken() const { return life_; }

 private:
  friend class Engine;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component, int order);
  static bool IsComponentDestroyed(const Component& c);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  bool cover_ = false;     // a root marked as its scene's loading cover
  bool covering_ = false;  // in a cover kept over the next scene
  unsigned long long sequence_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<void> life_;
};

// A non-owning reference that can be asked whether its object still exists.
template <class T = Object>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) { Reset(target); }  // NOLINT: a plain pointer converts
  Ref(T& target) { Reset(&target); }  // NOLINT

  void Reset(T* target) {
    ptr_ = target;
    if (target == nullptr) {
      token_.reset();
    } else if constexpr (std::is_same_v<T, Object>) {
      token_ = target->LifeToken();
    } else {
      token_ = target->GetObject().LifeToken();
    }
  }
  bool Exists() const { return ptr_ != nullptr && !token_.expired(); }
  explicit operator bool() const { return Exists(); }
  T* Get() const { return Exists() ? ptr_ : nullptr; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace engine
