#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.hpp"
#include "engine/coroutine.hpp"
#include "engine/frame_times.hpp"
#include "engine/input.hpp"
#include "engine/object.hpp"
#include "engine/scene_build.hpp"

namespace engine {

class AsyncOperation;

// A part of the engine with its own per-frame work (physics, animation, audio, UI). Systems are
// created on first use and live as long as the engine.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the FixedUpdates of each physics step.
  virtual void FixedStep(float /*stepSeconds*/) {}
  // After the frame's Updates and sequences; `realSeconds` is the uncapped, unscaled frame time.
  virtual void LateFrame(float /*frameSeconds*/, double /*realSeconds*/) {}
  // Around the unload of a scene's objects (contacts ending now are not reported).
  virtual void SceneUnloadBegin() {}
  virtual void SceneUnloadEnd() {}
};

// The world: objects, scenes, time, timed sequences and the systems. One exists at a time;
// the static facades (Time, SceneManager, Find, Input) reach it through Current().
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  // One frame: pending Starts, physics steps, Updates, sequences, systems, then the end of the
  // frame (destroyed objects freed, a requested scene load carried out). docs/engine.md has the
  // whole order and the test that pins each step.
  void Frame(double realSeconds);

  // --- time
  static constexpr float kFixedStep = 0.02f;
  static constexpr double kMaxFrameSeconds = 0.1;
  float DeltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  double GameTime() const { return gameTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  double RealTime() const { return realTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  std::uint64_t FrameCount() const { return frame_; }
  int PhysicsStepsThisFrame() const { return stepsThisFrame_; }
  // How far game time has gone past the last physics step, in steps (0 up to 1): where drawing
  // shows a moving body between its last two steps.
  float StepFraction() const;
  std::uint64_t PhysicsStepCount() const { return stepCount_; }

  // --- scenes
  // Carried out at the end of the current frame; an unknown name is logged and changes nothing.
  void LoadScene(const std::string& name);
  // `clips`: what the scene plays from its start (its music). They are fetched (AudioClips::Fetch)
  // and the load waits for them: frame by frame where loads wait in the background (a window's
  // loading screen keeps moving meanwhile), else at the load, so the scene's build never makes
  // them on this thread.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, std::vector<std::string> clips = {});
  // Builds and wakes a scene now, replacing the current one (the programs' first scene, tests).
  bool LoadSceneNow(const std::string& name);
  // Runs the pending Starts now instead of at the next frame's beginning. A scene loaded at a
  // frame's end starts this way within that frame; the window calls it for one loaded between
  // frames before it prepares the scene's art, so what the Starts make is drawn from ready art.
  void StartLoadedScene();
  const std::string& ActiveSceneName() const { return activeScene_; }
  // The scene that was active before this one (empty at the first load).
  const std::string& PreviousSceneName() const { return previousScene_; }
  bool IsUnloadingScene() const { return unloading_; }
  // Runs `build` as a scene builder would: objects wake together when it returns.
  void BuildBatch(const std::function<void()>& build);
  // Scene loads so far (a backend readies what a new scene draws when this changes).
  std::uint64_t SceneLoads() const { return sceneLoads_; }

  // --- the loading cover (Object::MarkLoadingCover)
  // Set by a window that readies a new scene's art over several frames: a load then keeps the
  // leaving scene's cover, and the window holds the new scene until its art is ready.
  void SetKeepsLoadingCovers(bool keeps) { keepsCovers_ = keeps; }
  // Set by a window paced by the display: a background load waits for its clips over frames.
  // Elsewhere (headless runs, tests, a run of fixed frame times) it waits for them at the load,
  // off the CPU, so the same frames show the same moments on any machine.
  void SetLoadsWaitOverFrames(bool overFrames) { loadsWaitOverFrames_ = overFrames; }
  // Whether the scene just loaded came with a cover kept from the one it replaced.
  bool HasLoadingCover() const { return !cover_.empty(); }
  // Holds the new scene: until ReleaseNewScene, a frame runs only the cover's Updates (at the
  // unscaled frame time), and game time, physics, sequences and the systems stand still. Its
  // frames count for the scene the cover came from. Needs a cover; without one it does nothing.
  void HoldNewScene();
  // The cover goes and the new scene runs from the next frame on. Refused while the new scene
  // is still being built.
  void ReleaseNewScene();
  bool NewSceneHeld() const { return held_; }
  // A scene built in steps (SceneManager::RegisterInSteps) under a kept cover: each held frame
  // runs one step of its builder after the cover's Updates, then one frame wakes what it built,
  // and one runs its Starts; the load then counts (SceneLoads) and the scene stays held, for the
  // window to ready its art, until released. Elsewhere the steps all run at the load.
  bool BuildingScene() const { return building_; }

  // While a trace is open, each frame's CPU time (this thread's, from one frame's start to the
  // next) is counted for the scene, and a `frames` event (count, median, 99th percentile and
  // longest, in ms) written when the scene ends; the frame that loads the next scene counts for
  // the one it leaves. Programs call this before closing the trace, for the last scene.
  void TraceFrameTimes();

  // --- objects
  Object& CreateObject(std::string name, Transform* parent = nullptr);
  void DestroyObject(Object& object);
  void DestroyComponent(Component& component);
  const std::vector<std::unique_ptr<Object>>& Objects() const { return objects_; }
  Object* FindObject(std::string_view name) const;
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : objects_) {
      if (o->IsDestroyed() || o->IsCovering() || !o->ActiveInHierarchy()) continue;
      for (const auto& c : o->Components()) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && c->IsActiveAndEnabled()) return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (o->IsDestroyed() || o->IsCovering() || !o->ActiveInHierarchy()) continue;
      for (const auto& c : o->Components()) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && c->IsActiveAndEnabled()) out.push_back(t);
      }
    }
    return out;
  }

  // --- sequences
  SequenceId StartSequence(Component& owner, Coroutine sequence);
  void StopSequence(SequenceId id);
  void StopSequences(const Component& owner);
  int RunningSequences() const;
  void AddDelayedCall(Component& owner, std::function<void()> fn, float seconds);
  void CancelDelayedCalls(const Component& owner);

  // --- systems
  template <class S>
  S& System() {
    auto it = systems_.find(std::type_index(typeid(S)));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    systemOrder_.push_back(s.get());
    systems_.emplace(std::type_index(typeid(S)), std::move(s));
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  InputState& Input() { return input_; }

  // Internal, called by objects and components.
  void RefreshTree(Object& root);
  void RefreshComponent(Component& c);
  void OnComponentAttached(Component& c);
  std::uint64_t NextSequenceNumber() { return ++sequenceCounter_; }
  bool WakesDeferred() const { return deferDepth_ > 0; }
  void Resume(Coroutine::Handle h, std::uint64_t id);
  std::uint64_t CurrentSequenceId() const { return runningSequence_; }
  bool SequenceAlive(std::uint64_t id) const;
  Component* SequenceOwner(std::uint64_t id) const;
  void ReportException(const Component& c, const char* moment, const char* what);

 private:
  class Scratch;
  struct Sequence {
    std::uint64_t id;
    Coroutine::Handle handle;
    Component* owner;
    bool dead;
  };
  struct DelayedCall {
    Component* owner;
    double due;
    std::function<void()> fn;
    bool dead;
  };

  template <class F>
  void Call(Component& c, const char* moment, F&& f);
  void RunPendingStarts();
  void MergeNewComponents();
  void RunFixedStep();
  void ResumeSequences();
  void RunDelayedCalls();
  void EndOfFrame();
  void PerformSceneLoad(const std::string& name);
  void UnloadSceneObjects();
  void WakeAll(std::vector<Component*>& batch);
  void CollectTree(Object& o, std::vector<Component*>& out);
  void DestroyTree(Object& o);
  void MarkDestroyed(Object& o);
  void FreeDestroyed();
  void HeldFrame(double realSeconds);
  void ContinueBuild();
  void FinishSceneLoad(const std::string& name);
  void DropLoadingCover();

  static Engine* current_;
  static constexpr int kScratchLevels = 8;
  static constexpr size_t kScratchCapacity = 256;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> components_;     // sorted by (execution order, creation)
  std::vector<Component*> newComponents_;  // attached since the last merge
  std::vector<Component*> pendingStarts_;
  std::deque<std::vector<Component*>> scratch_;  // deque: nested batches keep their lists
  size_t scratchDepth_ = 0;
  std::vector<Sequence> sequences_;
  std::vector<DelayedCall> delayedCalls_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  InputState input_;

  FrameTimes frameTimes_;
  std::string timedScene_;      // the scene frameTimes_ counts for
  double lastFrameStartCpu_ = -1;
  bool sceneEnded_ = false;     // a load happened since the last frame started
  std::uint64_t sceneLoads_ = 0;
  bool keepsCovers_ = false;
  bool loadsWaitOverFrames_ = false;
  static constexpr double kFetchSecondsPerFrame = 0.002;
  void FetchSomeClips(std::vector<std::string>& clips, bool wait);
  bool held_ = false;
  std::vector<Object*> cover_;  // the roots of the cover kept over the new scene
  // A scene being built over held frames, the components it has made so far, and the
  // background load waiting for it.
  bool building_ = false;
  bool buildWoken_ = false;
  SceneBuild build_;
  std::vector<Component*> buildComponents_;
  std::shared_ptr<AsyncOperation> buildLoad_;

  std::string activeScene_;
  std::string previousScene_;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperation> pendingAsync_;
  bool hasPendingLoad_ = false;
  bool unloading_ = false;
  bool anyDestroyed_ = false;
  int deferDepth_ = 0;

  float timeScale_ = 1;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  double accumulator_ = 0;
  bool inFixedStep_ = false;
  int stepsThisFrame_ = 0;
  std::uint64_t stepCount_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t sequenceCounter_ = 0;
  std::uint64_t nextSequenceId_ = 0;
  std::uint64_t runningSequence_ = 0;
};

// A background scene load: polled once per frame, done once the new scene has replaced the old.
// A load of a name that is not registered fails at once and is never done.
class AsyncOperation {
 public:
  bool IsDone() const { return done_; }
  bool Failed() const { return failed_; }
  float Progress() const { return done_ ? 1.0f : progress_; }
  const std::string& SceneName() const { return scene_; }

 private:
  friend class Engine;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  int framesLeft_ = 1;
  std::vector<std::string> clips_;  // not fetched yet
};

}  // namespace engine
