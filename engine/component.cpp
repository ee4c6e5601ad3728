/*
 * Passes a component's requests about enabling, sequences, delayed calls and destruction on to the
 * engine of its object, and turns type names into readable ones for logs.
 */
#include "engine/component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/engine.hpp"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  // Set before the refresh, because the engine compares enabled_ with live_ to choose between
  // OnEnable and OnDisable.
  enabled_ = enabled;
  object_->GetEngine().RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const { return !destroyed_ && enabled_ && object_->ActiveInHierarchy(); }

std::string Component::TypeName() const { return Demangle(typeid(*this).name()); }

std::string Component::Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so it goes back through std::free; if demangling
  // fails, the mangled name is returned as it is.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

SequenceId Component::StartCoroutine(Coroutine sequence) {
  return object_->GetEngine().StartSequence(*this, std::move(sequence));
}

void Component::StopCoroutine(SequenceId id) { object_->GetEngine().StopSequence(id); }

void Component::StopAllCoroutines() { object_->GetEngine().StopSequences(*this); }

void Component::Invoke(std::function<void()> fn, float seconds) {
  object_->GetEngine().AddDelayedCall(*this, std::move(fn), seconds);
}

void Component::CancelInvoke() { object_->GetEngine().CancelDelayedCalls(*this); }

void DestroyComponent(Component& component) { component.GetObject().GetEngine().DestroyComponent(component); }

}  // namespace engine
