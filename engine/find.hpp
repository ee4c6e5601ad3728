#pragma once

#include <string_view>
#include <vector>

#include "engine/engine.hpp"

namespace engine {

// Finding among the loaded scene and the persistent objects: active objects only, and for
// component types active and enabled components only.
struct Find {
  static Object* ByName(std::string_view name) { return Engine::Current().FindObject(name); }
  static Object* WithTag(std::string_view tag) { return Engine::Current().FindWithTag(tag); }
  static std::vector<Object*> AllWithTag(std::string_view tag) { return Engine::Current().FindAllWithTag(tag); }
  template <class T>
  static T* ObjectOfType() { return Engine::Current().FindObjectOfType<T>(); }
  template <class T>
  static std::vector<T*> ObjectsOfType() { return Engine::Current().FindObjectsOfType<T>(); }
};

}  // namespace engine
