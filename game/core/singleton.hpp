#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

// A component that exists once and survives scene loads: adopted when one was placed in a scene,
// created on first use otherwise, and never created again once destroyed.
template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      engine::Log::Warning("[Singleton] Instance '" + FullName() +
                           "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::mutex> guard(_lock);
    if (_instance == nullptr) {
      engine::Engine& e = engine::Engine::Current();
      const auto found = AllPlaced(e);
      _instance = found.empty() ? nullptr : found.front();
      if (found.size() > 1) {
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
            "scene might fix it.");
      } else if (_instance == nullptr) {
        engine::Object& holder = e.CreateObject("(singleton) " + FullName());
        _instance = &holder.AddComponent<T>();
        holder.MarkPersistent();
      } else {
        engine::Log::Info("[Singleton] Using instance already created: " + _instance->GetObject().Name());
        _instance->GetObject().MarkPersistent();
      }
    }
    return _instance;
  }

  // A derived type that has its own OnDestroy calls this one too.
  void OnDestroy() override { applicationIsQuitting = true; }

  // Tests start each case in a fresh process state.
  static void ResetForTests() {
    _instance = nullptr;
    applicationIsQuitting = false;
  }

 private:
  static std::string FullName() {
    // The bare class name: the game's classes live in the global namespace.
    std::string name = engine::Component::TypeNameOf<T>();
    return name;
  }
  static std::vector<T*> AllPlaced(engine::Engine& e) { return e.FindObjectsOfType<T>(); }

  static inline T* _instance = nullptr;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;
};
