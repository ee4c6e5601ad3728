/*
 * Drives component life cycles, frames, sequences, delayed calls and scene changes. A normal frame
 * merges new components, runs pending Starts, fixed steps, Updates, sequences, delayed calls and
 * the systems' late work, then loads a requested scene or frees what was destroyed. Destruction
 * first marks objects and components and runs their last moments; FreeDestroyed reclaims the
 * memory later, so the raw pointers in the work lists stay usable in between. While a cover hides
 * a scene being built, a reduced frame runs instead and the build advances one piece at a time.
 */
#include "engine/engine.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/audio_clips.hpp"
#include "engine/frame_profile.hpp"
#include "engine/log.hpp"
#include "engine/scene_manager.hpp"
#include "engine/trace.hpp"
#include "engine/work_clock.hpp"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {
// Execution order first, then creation order.
bool RunsBefore(const Component* a, const Component* b) {
  if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
  return a->CreationSequence() < b->CreationSequence();
}
}  // namespace

// Scratch lists for wake batches, reused so that activating a pooled object allocates nothing.
// Moments can activate other objects, so batches nest.
class Engine::Scratch {
 public:
  // Takes the list at the current nesting depth and adds one when batches nest deeper than the
  // lists there are. Scratch objects must end in reverse order of creation, since the destructor
  // just lowers the depth.
  explicit Scratch(Engine& e) : engine_(e) {
    if (e.scratchDepth_ == e.scratch_.size()) e.scratch_.emplace_back().reserve(kScratchCapacity);
    list_ = &e.scratch_[e.scratchDepth_++];
    list_->clear();
  }
  ~Scratch() {
    list_->clear();
    --engine_.scratchDepth_;
  }
  std::vector<Component*>& List() { return *list_; }

 private:
  Engine& engine_;
  std::vector<Component*>* list_;
};

Engine::Engine() {
  current_ = this;
  objects_.reserve(1024);
  components_.reserve(2048);
  newComponents_.reserve(256);
  pendingStarts_.reserve(256);
  // Room taken up front so that play (pooled clones waking, sequences, delayed calls) never
  // grows these lists; wake batches nest a few levels deep at most.
  for (int i = 0; i < kScratchLevels; ++i) scratch_.emplace_back().reserve(kScratchCapacity);
  sequences_.reserve(256);
  delayedCalls_.reserve(256);
}

Engine::~Engine() {
  // Everything still alive is destroyed, persistent objects included.
  unloading_ = true;
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->SceneUnloadBegin();
  for (auto& o : objects_) {
    if (!o->IsDestroyed() && o->GetTransform().Parent() == nullptr) DestroyTree(*o);
  }
  // Coroutine frames go before the components and objects, because destructors of their locals may
  // still refer to those.
  for (Sequence& s : sequences_) {
    if (s.handle) s.handle.destroy();
  }
  sequences_.clear();
  delayedCalls_.clear();
  components_.clear();
  newComponents_.clear();
  pendingStarts_.clear();
  objects_.clear();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->SceneUnloadEnd();
  systems_.clear();
  systemOrder_.clear();
  // Another engine may have been constructed since and become the current one; its pointer is left
  // alone.
  if (current_ == this) current_ = nullptr;
}

Engine& Engine::Current() { return *current_; }
bool Engine::Exists() { return current_ != nullptr; }

// Runs one moment and turns whatever it throws into a log line, so one failing component does not
// end the pass for the others. The component is read again after f, which works even if f
// destroyed it, because destruction leaves the memory in place until FreeDestroyed.
template <class F>
void Engine::Call(Component& c, const char* moment, F&& f) {
  const double start = FrameProfile::Enabled() ? FrameProfile::Now() : -1;
  try {
    f();
  } catch (const std::exception& e) {
    ReportException(c, moment, e.what());
  } catch (...) {
    ReportException(c, moment, "unknown exception");
  }
  if (start >= 0) FrameProfile::Call(typeid(c).name(), moment, FrameProfile::Now() - start);
}

void Engine::ReportException(const Component& c, const char* moment, const char* what) {
  Log::Error("Exception in " + c.TypeName() + "." + moment + " on object '" + c.GetObject().Name() + "': " + what);
}

// ---------------------------------------------------------------- frame

void Engine::TraceFrameTimes() {
  if (Trace::Enabled() && frameTimes_.Count() > 0) {
    // Times are in seconds; scaling by 1e5, rounding and dividing by 100 gives milliseconds with
    // two decimals: 0.016667 becomes 1666.7, then 1667, then 16.67.
    Trace::Event("frames", {{"scene", timedScene_},
                            {"count", frameTimes_.Count()},
                            {"median_ms", std::round(frameTimes_.Median() * 1e5) / 100},
                            {"p99_ms", std::round(frameTimes_.Percentile(0.99) * 1e5) / 100},
                            {"longest_ms", std::round(frameTimes_.Longest() * 1e5) / 100}});
  }
  frameTimes_.Reset();
  timedScene_ = activeScene_;
}

void Engine::Frame(double realSeconds) {
  if (Trace::Enabled()) {
    const double now = WorkClock::Seconds();
    // The sample runs from one frame start to the next, so it belongs to the frame before this
    // one. A negative start means there is no earlier traced frame to measure from.
    if (lastFrameStartCpu_ >= 0) frameTimes_.Add(now - lastFrameStartCpu_);
    FrameProfile::FrameBoundary(frame_, lastFrameStartCpu_ >= 0 ? now - lastFrameStartCpu_ : -1, timedScene_.c_str());
    lastFrameStartCpu_ = now;
    // Frames of a held scene show the cover: they count for the scene it came from.
    if (sceneEnded_ && !held_) {
      sceneEnded_ = false;
      TraceFrameTimes();
    }
  } else {
    lastFrameStartCpu_ = -1;
  }
  if (held_) {
    HeldFrame(realSeconds);
    return;
  }
  // A cover the window did not hold the scene for has nothing left to cover.
  if (!cover_.empty()) DropLoadingCover();
  ++frame_;
  realTime_ += realSeconds;
  // A negative frame time counts as 0 and a long stall as kMaxFrameSeconds, which limits how many
  // fixed steps one frame has to catch up on. realTime_ has already taken the uncapped value.
  const double capped = std::min(std::max(realSeconds, 0.0), kMaxFrameSeconds);
  unscaledDeltaTime_ = static_cast<float>(capped);
  const double scaled = capped * timeScale_;
  deltaTime_ = static_cast<float>(scaled);
  gameTime_ += scaled;

  {
    const ProfilePart part(FrameProfile::Part::kStarts);
    MergeNewComponents();
    RunPendingStarts();
  }

  stepsThisFrame_ = 0;
  if (timeScale_ > 0) {
    const ProfilePart part(FrameProfile::Part::kSteps);
    accumulator_ += scaled;
    // Runs as many whole steps as the saved time holds and keeps the rest: 2.5 steps' worth runs
    // two and leaves half a step for the next frame. The tolerance lets a sum that rounding left
    // just short still count as a step, so the remainder can end slightly below zero.
    while (accumulator_ + 1e-9 >= kFixedStep) {
      accumulator_ -= kFixedStep;
      RunFixedStep();
    }
  }

  {
    const ProfilePart part(FrameProfile::Part::kUpdates);
    // Components attached by an Update wait in newComponents_, so they join neither this count nor
    // this order until a later merge.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      // Checked at each component's turn, because an Update earlier in the pass may have disabled
      // or destroyed this one.
      if (c->live_ && c->started_ && !c->destroyed_) Call(*c, "Update", [c] { c->Update(); });
    }
  }

  {
    const ProfilePart part(FrameProfile::Part::kSequences);
    ResumeSequences();
    RunDelayedCalls();
  }
  {
    const ProfilePart part(FrameProfile::Part::kLateSystems);
    for (size_t i = 0; i < systemOrder_.size(); ++i) {
      const double start = FrameProfile::Enabled() ? FrameProfile::Now() : -1;
      systemOrder_[i]->LateFrame(deltaTime_, realSeconds);
      if (start >= 0) FrameProfile::Call(typeid(*systemOrder_[i]).name(), "LateFrame", FrameProfile::Now() - start);
    }
  }

  // One-frame input is cleared after the updates, sequences and systems have read it, and before
  // EndOfFrame, where a newly loaded scene's Starts can run and would otherwise see a press meant
  // for the old scene.
  input_.pressedThisFrame = false;
  input_.releasedThisFrame = false;
  input_.fingerTapCount = 0;
  input_.pointerPressEnded = false;
  input_.backPressed = false;
  input_.confirmPressed = false;
  input_.pausePressed = false;
  input_.wheel = 0;
  input_.reloadPressed = false;

  EndOfFrame();
}

float Engine::StepFraction() const {
  // The share of the next fixed step that has already built up: a quarter step left over gives
  // 0.25. The clamp takes care of the tiny negative remainder that the tolerance in Frame can
  // leave.
  return static_cast<float>(std::clamp(accumulator_ / kFixedStep, 0.0, 1.0));
}

// Game time, fixed steps, waiting sequences, delayed calls and the systems' late work stand still
// here; of the components, those on covering objects get their Update. The new scene's Starts wait
// for the last piece of the build.
void Engine::HeldFrame(double realSeconds) {
  ++frame_;
  realTime_ += realSeconds;
  const double capped = std::min(std::max(realSeconds, 0.0), kMaxFrameSeconds);
  unscaledDeltaTime_ = static_cast<float>(capped);
  // The cover moves at the real pace whatever the new scene set the time scale to; the new
  // scene's own time does not pass.
  deltaTime_ = unscaledDeltaTime_;
  MergeNewComponents();
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->live_ && c->started_ && !c->destroyed_ && c->object_->covering_) Call(*c, "Update", [c] { c->Update(); });
  }
  input_.pressedThisFrame = false;
  input_.releasedThisFrame = false;
  input_.fingerTapCount = 0;
  input_.pointerPressEnded = false;
  input_.backPressed = false;
  input_.pausePressed = false;
  input_.wheel = 0;
  input_.reloadPressed = false;
  if (building_) {
    const ProfilePart part(FrameProfile::Part::kBuild);
    ContinueBuild();
  }
}

// One piece of a scene built over held frames: a step of its builder, or the waking of all it
// built, or its Starts and the end of the load.
void Engine::ContinueBuild() {
  if (!build_.Done()) {
    // Marks where this step's components begin in newComponents_. The raised deferDepth_ keeps
    // them from waking one by one as they are attached.
    const size_t mark = newComponents_.size();
    ++deferDepth_;
    try {
      build_.Step();
    } catch (const std::exception& e) {
      Log::Error("Scene '" + activeScene_ + "' could not be built whole: " + e.what());
      // The remaining steps are given up, but what the builder made before the exception is still
      // collected below.
      build_ = SceneBuild();
    } catch (...) {
      Log::Error("Scene '" + activeScene_ + "' could not be built whole");
      build_ = SceneBuild();
    }
    --deferDepth_;
    // HeldFrame empties newComponents_ into components_ each frame, so the step's additions are
    // also kept here until the whole scene can be woken together.
    buildComponents_.insert(buildComponents_.end(), newComponents_.begin() + static_cast<std::ptrdiff_t>(mark),
                            newComponents_.end());
    return;
  }
  // As a builder's objects do when it returns: all of them together, in creation order.
  if (!buildWoken_) {
    buildWoken_ = true;
    std::erase_if(buildComponents_, [](const Component* c) { return c->destroyed_; });
    for (Component* c : buildComponents_) {
      if (!c->destroyed_) Call(*c, "OnBuilt", [c] { c->OnBuilt(); });
    }
    if (!buildComponents_.empty()) WakeAll(buildComponents_);
    buildComponents_.clear();
    // Starts wait for another held frame, which splits the work of waking and starting.
    return;
  }
  StartLoadedScene();
  building_ = false;
  buildWoken_ = false;
  FinishSceneLoad(activeScene_);
  // Marked done after the Starts and the end of the load, so whoever watches the operation finds a
  // finished scene. The pointer is null when the load was not asked for asynchronously.
  if (auto op = std::move(buildLoad_)) op->done_ = true;
}

void Engine::HoldNewScene() {
  // Without a kept cover there would be nothing to show while the scene is held, so the request
  // has no effect.
  if (!cover_.empty()) held_ = true;
}

void Engine::ReleaseNewScene() {
  // A request during the build is ignored, not remembered; the caller has to ask again once the
  // scene is built.
  if (building_) return;
  held_ = false;
  DropLoadingCover();
}

void Engine::DropLoadingCover() {
  std::vector<Object*> roots;
  // cover_ is emptied before anything is destroyed, so a handler that leads back here finds no
  // roots to destroy a second time.
  roots.swap(cover_);
  for (Object* root : roots) {
    if (!root->destroyed_) DestroyTree(*root);
  }
  if (!roots.empty()) anyDestroyed_ = true;
}

void Engine::MergeNewComponents() {
  if (newComponents_.empty()) return;
  for (Component* c : newComponents_) {
    if (!c->destroyed_) components_.push_back(c);
  }
  newComponents_.clear();
  std::sort(components_.begin(), components_.end(), RunsBefore);
}

void Engine::RunPendingStarts() {
  // A Start can activate more components, which queue themselves in pendingStarts_; the loop goes
  // on until such followers have started too. Swapping lists lets the queue grow without
  // disturbing the batch being run.
  while (!pendingStarts_.empty()) {
    Scratch scratch(*this);
    std::vector<Component*>& starting = scratch.List();
    starting.swap(pendingStarts_);
    std::sort(starting.begin(), starting.end(), RunsBefore);
    for (Component* c : starting) {
      c->pendingStart_ = false;
      // A component disabled before its turn loses its place here. As pendingStart_ is now false
      // and started_ still is, WakeAll queues it again when it is next enabled.
      if (c->destroyed_ || c->started_ || !c->live_) continue;
      c->started_ = true;
      Call(*c, "Start", [c] { c->Start(); });
    }
  }
}

void Engine::RunFixedStep() {
  inFixedStep_ = true;
  // Components go before the systems, so a system steps with what the FixedUpdates have just set.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->live_ && c->started_ && !c->destroyed_) Call(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
  }
  // By index: a contact handler run by a system may bring up another system.
  for (size_t i = 0; i < systemOrder_.size(); ++i) {
    const double start = FrameProfile::Enabled() ? FrameProfile::Now() : -1;
    systemOrder_[i]->FixedStep(kFixedStep);
    if (start >= 0) FrameProfile::Call(typeid(*systemOrder_[i]).name(), "FixedStep", FrameProfile::Now() - start);
  }
  inFixedStep_ = false;
  ++stepsThisFrame_;
  ++stepCount_;
}

// ---------------------------------------------------------------- waking

void Engine::OnComponentAttached(Component& c) {
  newComponents_.push_back(&c);
  // Inside a batch, OnBuilt and waking are left to whoever opened it. Outside one, both run before
  // the attaching call returns.
  if (deferDepth_ > 0) return;
  Call(c, "OnBuilt", [&c] { c.OnBuilt(); });
  RefreshComponent(c);
}

void Engine::CollectTree(Object& o, std::vector<Component*>& out) {
  // Skips a destroyed object with everything below it. The list comes out parent first, but the
  // callers sort it into running order.
  if (o.destroyed_) return;
  for (auto& c : o.components_) {
    if (!c->destroyed_) out.push_back(c.get());
  }
  for (Transform* child : o.transform_.Children()) CollectTree(child->GetObject(), out);
}

void Engine::RefreshTree(Object& root) {
  if (deferDepth_ > 0) return;
  Scratch scratch(*this);
  CollectTree(root, scratch.List());
  if (!scratch.List().empty()) WakeAll(scratch.List());
}

void Engine::RefreshComponent(Component& c) {
  if (deferDepth_ > 0) return;
  Scratch scratch(*this);
  scratch.List().push_back(&c);
  WakeAll(scratch.List());
}

// Brings each component's state in line with its flags in two passes, so the Awakes of a batch
// come before its first OnEnable and an OnEnable can rely on what its neighbours set up in Awake.
void Engine::WakeAll(std::vector<Component*>& batch) {
  std::sort(batch.begin(), batch.end(), RunsBefore);
  for (Component* c : batch) {
    // enabled_ plays no part here: a disabled component on an active object still gets its Awake,
    // and gets OnEnable once it is enabled.
    if (c->destroyed_ || c->awoken_ || !c->object_->ActiveInHierarchy()) continue;
    c->awoken_ = true;
    Call(*c, "Awake", [c] { c->Awake(); });
  }
  for (Component* c : batch) {
    if (c->destroyed_) continue;
    const bool objectActive = c->object_->ActiveInHierarchy();
    const bool shouldLive = c->awoken_ && c->enabled_ && objectActive;
    if (shouldLive && !c->live_) {
      // Set before the handler runs, so a nested refresh from inside OnEnable sees the component
      // as live and does not call it again.
      c->live_ = true;
      // pendingStart_ keeps a component that is switched off and on before its Start from being
      // queued twice.
      if (!c->started_ && !c->pendingStart_) {
        c->pendingStart_ = true;
        pendingStarts_.push_back(c);
      }
      Call(*c, "OnEnable", [c] { c->OnEnable(); });
    } else if (!shouldLive && c->live_) {
      c->live_ = false;
      Call(*c, "OnDisable", [c] { c->OnDisable(); });
    }
    // Sequences stop with the object, not with the component: one that is merely disabled on an
    // active object keeps them.
    if (!objectActive) StopSequences(*c);
  }
}

void Engine::BuildBatch(const std::function<void()>& build) {
  const size_t mark = newComponents_.size();
  ++deferDepth_;
  try {
    build();
  } catch (...) {
    // Without this, an exception would leave deferDepth_ raised and later components would not
    // wake.
    --deferDepth_;
    throw;
  }
  --deferDepth_;
  // A nested batch leaves its components to the outermost one, whose mark lies at or before them
  // in newComponents_.
  if (deferDepth_ > 0) return;
  Scratch scratch(*this);
  // Copied, because OnBuilt and Awake may attach components and so grow newComponents_. Those
  // newcomers get their own OnBuilt and waking, as deferDepth_ is 0 again.
  scratch.List().assign(newComponents_.begin() + static_cast<std::ptrdiff_t>(mark), newComponents_.end());
  for (Component* c : scratch.List()) {
    if (!c->destroyed_) Call(*c, "OnBuilt", [c] { c->OnBuilt(); });
  }
  if (!scratch.List().empty()) WakeAll(scratch.List());
}

// ---------------------------------------------------------------- objects

Object& Engine::CreateObject(std::string name, Transform* parent) {
  // Held by pointer, so the returned reference stays valid when objects_ grows.
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object& o = *objects_.back();
  if (parent != nullptr) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
  }
  return o;
}

void Engine::DestroyObject(Object& object) {
  if (object.destroyed_) return;
  DestroyTree(object);
}

void Engine::DestroyTree(Object& root) {
  Scratch scratch(*this);
  std::vector<Component*>& batch = scratch.List();
  CollectTree(root, batch);
  std::sort(batch.begin(), batch.end(), RunsBefore);
  // The OnDisable calls of the whole tree come before the first component is marked, so a handler
  // can still work with its neighbours.
  for (Component* c : batch) {
    if (c->live_) {
      c->live_ = false;
      Call(*c, "OnDisable", [c] { c->OnDisable(); });
    }
  }
  for (Component* c : batch) {
    // An OnDestroy earlier in the batch may already have destroyed this component. Marking it
    // before its own OnDestroy likewise makes a repeated DestroyComponent from inside the handler
    // return at once.
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    StopSequences(*c);
    CancelDelayedCalls(*c);
    // A component whose Awake did not run gets no OnDestroy either.
    if (c->awoken_) Call(*c, "OnDestroy", [c] { c->OnDestroy(); });
  }
  // Mark the whole tree, then detach it from a parent that lives on.
  MarkDestroyed(root);
  // A living parent must drop its link before the object is freed. If the parent is destroyed as
  // well, both go together and the link can stay.
  if (Transform* p = root.transform_.Parent(); p != nullptr && !p->GetObject().destroyed_) {
    root.transform_.DetachFromParentList();
  }
  anyDestroyed_ = true;
}

void Engine::MarkDestroyed(Object& o) {
  o.destroyed_ = true;
  o.life_.reset();
  for (Transform* child : o.transform_.Children()) MarkDestroyed(child->GetObject());
}

void Engine::DestroyComponent(Component& c) {
  if (c.destroyed_) return;
  if (c.live_) {
    c.live_ = false;
    Call(c, "OnDisable", [&c] { c.OnDisable(); });
  }
  c.destroyed_ = true;
  StopSequences(c);
  CancelDelayedCalls(c);
  if (c.awoken_) Call(c, "OnDestroy", [&c] { c.OnDestroy(); });
  anyDestroyed_ = true;
}

void Engine::FreeDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  auto gone = [](Component* c) { return c->destroyed_; };
  // The lists of raw pointers are cleaned before the components are freed; the other way round,
  // the check would read freed memory.
  std::erase_if(components_, gone);
  std::erase_if(newComponents_, gone);
  std::erase_if(pendingStarts_, gone);
  for (auto& o : objects_) {
    if (o->destroyed_) continue;
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
  }
  // Free children before parents would not matter: destroyed trees go together.
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyed_; });
}

Object* Engine::FindObject(std::string_view name) const {
  // Searches in creation order and returns the first match. Objects of a loading cover are passed
  // over, so the new scene does not pick up leftovers of the old one.
  for (const auto& o : objects_) {
    if (o->name_ == name && !o->covering_ && o->ActiveInHierarchy()) return o.get();
  }
  return nullptr;
}

Object* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->tag_ == tag && !o->covering_ && o->ActiveInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<Object*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (const auto& o : objects_) {
    if (o->tag_ == tag && !o->covering_ && o->ActiveInHierarchy()) out.push_back(o.get());
  }
  return out;
}

// ---------------------------------------------------------------- sequences

SequenceId Engine::StartSequence(Component& owner, Coroutine sequence) {
  // From here the engine owns the coroutine frame and has to destroy it on each way out. An empty
  // coroutine yields the id 0.
  Coroutine::Handle h = sequence.Release();
  if (!h) return {};
  if (owner.destroyed_ || !owner.object_->ActiveInHierarchy()) {
    Log::Warning("Sequence of " + owner.TypeName() + " on '" + owner.GetObject().Name() +
                 "' could not start: its object is inactive");
    h.destroy();
    return {};
  }
  // Ids grow and entries are appended, so sequences_ stays sorted by id, which FindById needs for
  // its binary search.
  const std::uint64_t id = ++nextSequenceId_;
  // Stored before the first Resume, which looks the entry up by id to mark it dead if the
  // coroutine finishes straight away.
  sequences_.push_back({id, h, &owner, false});
  Resume(h, id);
  return SequenceId{id};
}

namespace {
template <class Vec>
auto FindById(Vec& sequences, std::uint64_t id) {
  // Finds the first entry not below the id and then checks for equality: among 3, 5 and 9, a
  // search for 6 lands on 9 and so reports the end.
  auto it = std::lower_bound(sequences.begin(), sequences.end(), id,
                             [](const auto& s, std::uint64_t v) { return s.id < v; });
  return (it != sequences.end() && it->id == id) ? it : sequences.end();
}
}  // namespace

void Engine::Resume(Coroutine::Handle h, std::uint64_t id) {
  // Resumes nest when a sequence starts another one, so the outer id is put back afterwards.
  const std::uint64_t previous = runningSequence_;
  runningSequence_ = id;
  h.promise().waitKind = WaitKind::None;
  const double start = FrameProfile::Enabled() ? FrameProfile::Now() : -1;
  h.resume();
  if (start >= 0) {
    auto owner = FindById(sequences_, id);
    if (owner != sequences_.end()) FrameProfile::Call(typeid(*owner->owner).name(), "sequence", FrameProfile::Now() - start);
  }
  runningSequence_ = previous;
  if (!h.done()) return;
  // Looked up after the resume, because the coroutine may have started others and grown
  // sequences_, which would invalidate an earlier iterator.
  auto it = FindById(sequences_, id);
  if (it == sequences_.end()) return;
  it->dead = true;
  if (auto ex = h.promise().exception) {
    // Rethrown here just to read its message. The promise caught it inside the coroutine, so it
    // did not come out of h.resume().
    try {
      std::rethrow_exception(ex);
    } catch (const std::exception& e) {
      ReportException(*it->owner, "sequence", e.what());
    } catch (...) {
      ReportException(*it->owner, "sequence", "unknown exception");
    }
  }
}

bool Engine::SequenceAlive(std::uint64_t id) const {
  auto it = FindById(sequences_, id);
  return it != sequences_.end() && !it->dead;
}

Component* Engine::SequenceOwner(std::uint64_t id) const {
  auto it = FindById(sequences_, id);
  return it == sequences_.end() ? nullptr : it->owner;
}

void Engine::StopSequence(SequenceId id) {
  auto it = FindById(sequences_, id.value);
  // Only marked, because a sequence may stop itself and its frame cannot be destroyed while it
  // runs. ResumeSequences destroys it after its pass.
  if (it != sequences_.end()) it->dead = true;
}

void Engine::StopSequences(const Component& owner) {
  for (Sequence& s : sequences_) {
    if (s.owner == &owner) s.dead = true;
  }
}

int Engine::RunningSequences() const {
  return static_cast<int>(std::count_if(sequences_.begin(), sequences_.end(), [](const Sequence& s) { return !s.dead; }));
}

void Engine::ResumeSequences() {
  // Sequences started during the pass are appended beyond this count; they have already run up to
  // their first wait. Entries are read by index, as the vector may move.
  const size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    if (sequences_[i].dead) continue;
    Coroutine::Handle h = sequences_[i].handle;
    const std::uint64_t id = sequences_[i].id;
    auto& p = h.promise();
    if (p.suspendedFrame >= frame_) continue;
    bool ready = false;
    switch (p.waitKind) {
      // The tolerance absorbs rounding: with a deadline of 2.0, a game time of 1.9999995 is
      // enough.
      case WaitKind::Seconds: ready = gameTime_ + 1e-6 >= p.deadline; break;
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::Until:
        try {
          ready = p.until == nullptr || (*p.until)();
        } catch (...) {
          // A condition that throws counts as met, so the sequence goes on instead of waiting on
          // it again.
          ready = true;
        }
        break;
      // A nested sequence has a higher id than its outer one and is visited later, so when it
      // finishes in this pass the outer one continues in the next. An id no longer in the list
      // counts as finished.
      case WaitKind::Sequence: ready = !SequenceAlive(p.awaitedSequence); break;
      case WaitKind::None: ready = true; break;
    }
    if (ready) Resume(h, id);
  }
  // Drop finished and stopped sequences (never while one of them runs).
  auto dead = std::remove_if(sequences_.begin(), sequences_.end(), [](Sequence& s) {
    if (!s.dead) return false;
    s.handle.destroy();
    return true;
  });
  // remove_if keeps the survivors in order, so the ids stay sorted for FindById.
  sequences_.erase(dead, sequences_.end());
}

void Engine::AddDelayedCall(Component& owner, std::function<void()> fn, float seconds) {
  // A negative delay counts as 0.
  delayedCalls_.push_back({&owner, gameTime_ + std::max(0.0f, seconds), std::move(fn), false});
}

void Engine::CancelDelayedCalls(const Component& owner) {
  for (DelayedCall& d : delayedCalls_) {
    if (d.owner == &owner) d.dead = true;
  }
}

void Engine::RunDelayedCalls() {
  // The size is read anew each turn, so a call that adds another with no delay has it run in the
  // same pass.
  for (size_t i = 0; i < delayedCalls_.size(); ++i) {
    if (delayedCalls_[i].dead || gameTime_ + 1e-6 < delayedCalls_[i].due) continue;
    delayedCalls_[i].dead = true;
    // Marked dead and moved out before it runs, because the function may add delayed calls and
    // move the vector's storage.
    std::function<void()> fn = std::move(delayedCalls_[i].fn);
    Component* owner = delayedCalls_[i].owner;
    Call(*owner, "Invoke", fn);
  }
  std::erase_if(delayedCalls_, [](const DelayedCall& d) { return d.dead; });
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(const std::string& name) {
  if (!SceneManager::IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not part of the game");
    return;
  }
  // Merely noted here; EndOfFrame does the loading, once nothing of the old scene is running. A
  // second request before then replaces the first.
  pendingScene_ = name;
  pendingAsync_.reset();
  hasPendingLoad_ = true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name, std::vector<std::string> clips) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  op->clips_ = std::move(clips);
  for (const std::string& clip : SceneManager::ClipsOf(name)) {
    // Adds the scene's own clips without repeats: a caller's {a} and a scene's {a, b} give {a, b}.
    if (std::find(op->clips_.begin(), op->clips_.end(), clip) == op->clips_.end()) op->clips_.push_back(clip);
  }
  if (!SceneManager::IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not part of the game");
    op->failed_ = true;
    return op;
  }
  pendingScene_ = name;
  pendingAsync_ = op;
  hasPendingLoad_ = true;
  // Asked for now, so their making has begun by the end of the frame.
  FetchSomeClips(op->clips_, /*wait=*/false);
  return op;
}

// Asks for each clip (those in memory leave the list). A fetcher with threads only starts the
// work, so every ask is quick; one without (the browser build) reads or makes the clip in the
// ask, so once a frame has spent kFetchSecondsPerFrame on asks, the rest wait for the next
// frame, and the loading screen goes on drawing. `wait` asks for them all, to the end.
void Engine::FetchSomeClips(std::vector<std::string>& clips, bool wait) {
  const double start = FrameProfile::Now();
  std::erase_if(clips, [&](const std::string& clip) {
    // The time is checked between asks, so one slow clip can overrun the budget, but the next one
    // stays in the list for a later frame.
    if (!wait && FrameProfile::Now() - start > kFetchSecondsPerFrame) return false;
    return AudioClips::Fetch(clip, wait);
  });
}

bool Engine::LoadSceneNow(const std::string& name) {
  if (!SceneManager::IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not part of the game");
    return false;
  }
  // Replaces the scene within this call, except that a stepped builder behind a kept cover is only
  // set up here and runs over the following frames.
  PerformSceneLoad(name);
  return true;
}

void Engine::EndOfFrame() {
  if (hasPendingLoad_) {
    if (pendingAsync_ && !pendingAsync_->clips_.empty()) {
      // Not built before what it plays is in memory.
      const bool wait = !loadsWaitOverFrames_;
      FetchSomeClips(pendingAsync_->clips_, wait);
      if (wait) pendingAsync_->clips_.clear();  // those still missing do not exist
    }
    if (pendingAsync_ && !pendingAsync_->clips_.empty()) {
      // Progress reads 0.5 while clips are missing and 0.9 while framesLeft_ counts down. With
      // framesLeft_ at 1 and no clips left, this frame shows 0.9 and the next one loads.
      pendingAsync_->progress_ = 0.5f;
    } else if (pendingAsync_ && pendingAsync_->framesLeft_ > 0) {
      // A background load spends one frame "loading" before it replaces the scene.
      --pendingAsync_->framesLeft_;
      pendingAsync_->progress_ = 0.9f;
    } else {
      // The request is cleared and its name copied before the load, so a builder or Start that
      // asks for another scene leaves a fresh request for the next frame.
      hasPendingLoad_ = false;
      const std::string name = pendingScene_;
      auto op = std::move(pendingAsync_);
      const ProfilePart part(FrameProfile::Part::kSceneLoad);
      PerformSceneLoad(name);
      if (building_) {
        // The scene is not built yet, so the operation is kept for ContinueBuild to mark done.
        buildLoad_ = std::move(op);
        return;
      }
      StartLoadedScene();
      if (op) op->done_ = true;
      return;
    }
  }
  FreeDestroyed();
}

void Engine::UnloadSceneObjects() {
  unloading_ = true;
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->SceneUnloadBegin();
  // A cover kept over the scene before this one has had its time, and a scene still being built
  // behind it is given up.
  held_ = false;
  building_ = false;
  buildWoken_ = false;
  build_ = SceneBuild();
  buildComponents_.clear();
  buildLoad_.reset();
  DropLoadingCover();
  const size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i) {
    Object& o = *objects_[i];
    // Roots are enough, since DestroyTree takes their children along.
    if (o.destroyed_ || o.persistent_ || o.transform_.Parent() != nullptr) continue;
    if (o.cover_ && keepsCovers_) {
      cover_.push_back(&o);
      continue;
    }
    DestroyTree(o);
  }
  auto markCovering = [](auto& self, Object& o) -> void {
    o.covering_ = true;
    for (Transform* child : o.transform_.Children()) self(self, child->GetObject());
  };
  for (Object* root : cover_) markCovering(markCovering, *root);
  // Objects created by OnDisable/OnDestroy of the old scene go too.
  for (size_t i = n; i < objects_.size(); ++i) {
    Object& o = *objects_[i];
    if (!o.destroyed_ && !o.persistent_ && o.transform_.Parent() == nullptr) DestroyTree(o);
  }
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->SceneUnloadEnd();
  unloading_ = false;
}

// What a new scene's Starts make (pools, a level's first buildings) is then in place when the
// window prepares its art, within the load, and its first frame draws from ready textures.
void Engine::StartLoadedScene() {
  MergeNewComponents();
  RunPendingStarts();
}

void Engine::PerformSceneLoad(const std::string& name) {
  const SceneManager::Builder* builder = SceneManager::FindBuilder(name);
  const SceneManager::StepBuilder* steps = SceneManager::FindStepBuilder(name);
  // Checked before the unload, so a name without a builder leaves the current scene standing.
  if (builder == nullptr && steps == nullptr) return;
  UnloadSceneObjects();
  FreeDestroyed();
  // Before any frame (the first scene, tests) there is nothing to report for the one left.
  if (lastFrameStartCpu_ >= 0) {
    // The report waits for the next Frame, which first adds the time of the frame now ending, load
    // included, to the old scene's figures.
    sceneEnded_ = true;
  } else {
    frameTimes_.Reset();
    timedScene_ = name;
  }
  previousScene_ = activeScene_;
  activeScene_ = name;
  Log::Info("Scene loaded: " + name);
  if (steps != nullptr) {
    const SceneManager::StepBuilder makeBuild = *steps;  // a builder may register scenes
    if (keepsCovers_ && !cover_.empty()) {
      // Built behind the cover, a step a frame, starting with the next frame; the load counts
      // once it is built.
      build_ = makeBuild();
      buildComponents_.clear();
      building_ = true;
      buildWoken_ = false;
      held_ = true;
      return;
    }
    // The steps share one batch, so nothing wakes before the last step is done, as with a plain
    // builder.
    BuildBatch([&makeBuild] { makeBuild().RunAll(); });
  } else {
    const SceneManager::Builder build = *builder;  // a builder may register scenes
    BuildBatch(build);
  }
  FinishSceneLoad(name);
}

void Engine::FinishSceneLoad(const std::string& name) {
  ++sceneLoads_;
  // The new scene holds the clips it plays; those only the old one used can go.
  AudioClips::DropUnused();
  if (Trace::Enabled()) Trace::Event("scene_loaded", {{"name", name}});
}

}  // namespace engine
