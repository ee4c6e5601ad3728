// The static facades over the current engine.
#include "engine/coroutine.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"

#include <algorithm>
#include <map>

namespace engine {

// ---------------------------------------------------------------- waits

void WaitForSeconds::Awaiter::await_suspend(Coroutine::Handle h) const {
  // The deadline is in game time, not real time, so the wait stands still whenever game time does,
  // as while a new scene is held. Waiting 2 seconds from game time 12.5 gives a deadline of 14.5.
  Engine& e = Engine::Current();
  auto& p = h.promise();
  p.waitKind = WaitKind::Seconds;
  p.deadline = e.GameTime() + static_cast<double>(seconds);
  p.suspendedFrame = e.FrameCount();
}

void NextFrame::await_suspend(Coroutine::Handle h) const {
  auto& p = h.promise();
  p.waitKind = WaitKind::NextFrame;
  p.suspendedFrame = Engine::Current().FrameCount();
}

void WaitUntil::await_suspend(Coroutine::Handle h) const {
  auto& p = h.promise();
  p.waitKind = WaitKind::Until;
  // The promise keeps only a pointer to the condition, so this WaitUntil must live as long as the
  // wait. A temporary in the co_await expression does, because it is stored in the suspended
  // coroutine's frame.
  p.until = &condition;
  p.suspendedFrame = Engine::Current().FrameCount();
}

// Runs the nested coroutine as a sequence with its own id and parks the outer one on that id.
// Returning false resumes the outer coroutine at once, which is what happens when there is nothing
// left to wait for.
bool Coroutine::Awaiter::await_suspend(Handle outer) {
  Engine& e = Engine::Current();
  // The nested sequence belongs to the component running the outer one.
  const std::uint64_t outerId = e.CurrentSequenceId();
  // Release takes the handle away from `nested`, so from here on this function must either pass it
  // on or destroy it.
  Handle inner = nested->Release();
  if (!inner) return false;
  Component* ownerOfOuter = e.SequenceOwner(outerId);
  if (ownerOfOuter == nullptr) {
    // Nothing owns the handle at this point, so without this the coroutine's frame would leak.
    inner.destroy();
    return false;
  }
  const SequenceId id = e.StartSequence(*ownerOfOuter, Coroutine(inner));
  // A nested sequence that ended during its start is no longer alive here. Parking the outer one
  // on its id would mean waiting for something already over.
  if (!e.SequenceAlive(id.value)) return false;
  auto& p = outer.promise();
  p.waitKind = WaitKind::Sequence;
  p.awaitedSequence = id.value;
  p.suspendedFrame = e.FrameCount();
  return true;
}

// ---------------------------------------------------------------- time

float Time::DeltaTime() { return Engine::Current().DeltaTime(); }
// Reads a constant, so unlike its neighbours it needs no current engine.
float Time::FixedDeltaTime() { return Engine::kFixedStep; }
double Time::GameTime() { return Engine::Current().GameTime(); }
float Time::TimeScale() { return Engine::Current().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
float Time::UnscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
double Time::RealTime() { return Engine::Current().RealTime(); }
std::uint64_t Time::FrameCount() { return Engine::Current().FrameCount(); }

// ---------------------------------------------------------------- scenes

namespace {
// The registries are function-local statics, made on first use, so scenes can be registered from
// static initialisers in any order. They belong to the program and not to an engine.
std::map<std::string, SceneManager::Builder>& Registry() {
  static std::map<std::string, SceneManager::Builder> registry;
  return registry;
}
std::map<std::string, SceneManager::StepBuilder>& StepRegistry() {
  static std::map<std::string, SceneManager::StepBuilder> registry;
  return registry;
}
std::map<std::string, SceneManager::ClipList>& ClipRegistry() {
  static std::map<std::string, SceneManager::ClipList> registry;
  return registry;
}
}  // namespace

// A name has one builder: registering it again, of either kind, replaces the one before.
void SceneManager::Register(const std::string& name, Builder builder) {
  StepRegistry().erase(name);
  Registry()[name] = std::move(builder);
}

void SceneManager::RegisterInSteps(const std::string& name, StepBuilder builder, ClipList clips) {
  Registry().erase(name);
  StepRegistry()[name] = std::move(builder);
  ClipRegistry()[name] = std::move(clips);
}

std::vector<std::string> SceneManager::ClipsOf(const std::string& name) {
  auto it = ClipRegistry().find(name);
  // Register leaves an old clip list behind when it replaces a step builder, so the list counts
  // only while the name still has a step builder. An empty list function gives no clips either.
  if (it == ClipRegistry().end() || !it->second || !StepRegistry().contains(name)) return {};
  return it->second();
}

bool SceneManager::IsRegistered(const std::string& name) {
  return Registry().count(name) != 0 || StepRegistry().count(name) != 0;
}

void SceneManager::ClearRegistered() {
  Registry().clear();
  StepRegistry().clear();
  ClipRegistry().clear();
}

std::vector<std::string> SceneManager::RegisteredNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : Registry()) names.push_back(name);
  for (const auto& [name, builder] : StepRegistry()) names.push_back(name);
  // Each map is sorted by itself but the two are joined end to end: "a", "c" followed by "b" needs
  // this sort. No name appears twice, since registering in one map erases it from the other.
  std::sort(names.begin(), names.end());
  return names;
}

// The pointer leads into the map. Registering other names leaves it valid; it dangles once this
// name is erased by Register or ClearRegistered. Null means the name has no builder of this kind.
const SceneManager::StepBuilder* SceneManager::FindStepBuilder(const std::string& name) {
  auto it = StepRegistry().find(name);
  return it == StepRegistry().end() ? nullptr : &it->second;
}

const SceneManager::Builder* SceneManager::FindBuilder(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

void SceneManager::LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, std::vector<std::string> clips) {
  return Engine::Current().LoadSceneAsync(name, std::move(clips));
}

const std::string& SceneManager::ActiveSceneName() { return Engine::Current().ActiveSceneName(); }
const std::string& SceneManager::PreviousSceneName() { return Engine::Current().PreviousSceneName(); }

}  // namespace engine
