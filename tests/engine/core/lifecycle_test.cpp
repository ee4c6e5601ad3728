#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/audio/audio_clips.hpp"
#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/log.hpp"
#include "engine/scene_build.hpp"
#include "engine/scene_manager.hpp"
#include "engine/template.hpp"
#include "engine/headless/headless_backend.hpp"
#include "tests/engine/core/recorder.hpp"

using engine::Engine;
using engine::Object;

namespace {

int CountOf(const std::vector<std::string>& journal, const std::string& entry) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

class LifecycleTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the engine, which records into it as it closes
  Engine world;
  engine::HeadlessBackend backend{world};

  // Registers and loads a scene built by `build`.
  void Load(const std::string& name, std::function<void()> build) {
    engine::SceneManager::Register(name, std::move(build));
    ASSERT_TRUE(world.LoadSceneNow(name));
  }
};

TEST_F(LifecycleTest, SceneBuildRunsAwakeEnableThenStartBeforeFirstStep) {
  Load("Lifecycle.Order", [this] {
    Object::Create("a").AddComponent<Recorder>(journal, "a");
    Object::Create("b").AddComponent<Recorder>(journal, "b");
    // Nothing wakes while the scene is still being built.
    journal.push_back("built");
  });
  backend.Step(1);
  const std::vector<std::string> expected{"built",         "a.Awake",       "b.Awake",   "a.OnEnable",
                                          "b.OnEnable",    "a.Start",       "b.Start",   "a.FixedUpdate",
                                          "b.FixedUpdate", "a.Update",      "b.Update"};
  // One frame of 1/60 s holds no full physics step at time scale 1; run a second frame for it.
  std::vector<std::string> firstFrame(journal.begin(), journal.begin() + 7);
  EXPECT_EQ(firstFrame, std::vector<std::string>(expected.begin(), expected.begin() + 7));
  journal.clear();
  backend.Step(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
  Load("Lifecycle.ExecutionOrder", [this] {
    Object::Create("late").AddComponent<Recorder>(journal, "late");
    Object::Create("early").AddComponent<EarlyRecorder>(journal, "early");
  });
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[0], "early.Awake");
  EXPECT_EQ(journal[1], "late.Awake");
  journal.clear();
  backend.Step(1);
  EXPECT_EQ(journal.front(), "early.Start");
}

TEST_F(LifecycleTest, InactiveObjectAwakesAtFirstActivationAndStartsOnce) {
  Object* sleeper = nullptr;
  Load("Lifecycle.Inactive", [&] {
    sleeper = &Object::Create("sleeper");
    sleeper->AddComponent<Recorder>(journal, "s");
    sleeper->SetActive(false);
  });
  backend.Step(3);
  EXPECT_TRUE(journal.empty());
  sleeper->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
  backend.Step(1);
  sleeper->SetActive(false);
  sleeper->SetActive(true);
  sleeper->SetActive(true);  // already active: nothing runs
  backend.Step(1);
  EXPECT_EQ(CountOf(journal, "s.Awake"), 1);
  EXPECT_EQ(CountOf(journal, "s.Start"), 1);
  EXPECT_EQ(CountOf(journal, "s.OnEnable"), 2);
  EXPECT_EQ(CountOf(journal, "s.OnDisable"), 1);
}

TEST_F(LifecycleTest, ComponentThatWasNeverEnabledNeverStarts) {
  Recorder* r = nullptr;
  Load("Lifecycle.Disabled", [&] {
    r = &Object::Create("x").AddComponent<Recorder>(journal, "x");
    r->SetEnabled(false);
  });
  backend.Step(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"x.Awake"}));
  r->SetEnabled(true);
  backend.Step(1);
  EXPECT_EQ(CountOf(journal, "x.Start"), 1);
}

class SelfDestroyer : public engine::Component {
 public:
  explicit SelfDestroyer(std::vector<std::string>& j) : journal(j) {}
  void Awake() override { Object::Destroy(GetObject()); }
  void Start() override { journal.push_back("started"); }
  void Update() override { journal.push_back("updated"); }
  std::vector<std::string>& journal;
};

TEST_F(LifecycleTest, ObjectDestroyedInItsOwnAwakeGetsNoStart) {
  Load("Lifecycle.SelfDestroy", [&] { Object::Create("doomed").AddComponent<SelfDestroyer>(journal); });
  EXPECT_EQ(engine::Find::ByName("doomed"), nullptr);
  backend.Step(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(std::none_of(world.Objects().begin(), world.Objects().end(),
                           [](const auto& o) { return o->Name() == "doomed"; }));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
  Object* parent = nullptr;
  Object* child = nullptr;
  Load("Lifecycle.Reparent", [&] {
    parent = &Object::Create("parent");
    parent->SetActive(false);
    child = &Object::Create("child");
    child->AddComponent<Recorder>(journal, "c");
  });
  backend.Step(1);
  journal.clear();
  child->GetTransform().SetParent(&parent->GetTransform());
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_FALSE(child->ActiveInHierarchy());
  child->GetTransform().SetParent(nullptr);
  EXPECT_EQ(journal.back(), "c.OnEnable");
}

class Thrower : public engine::Component {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionIsLoggedWithObjectAndTypeAndFrameGoesOn) {
  engine::Log::Clear();
  Load("Lifecycle.Throw", [&] {
    Object::Create("faulty").AddComponent<Thrower>();
    Object::Create("fine").AddComponent<Recorder>(journal, "fine");
  });
  backend.Step(2);
  EXPECT_TRUE(engine::Log::Contains("Thrower.Update"));
  EXPECT_TRUE(engine::Log::Contains("'faulty'"));
  EXPECT_TRUE(engine::Log::Contains("boom"));
  EXPECT_EQ(CountOf(journal, "fine.Update"), 2);
}

TEST_F(LifecycleTest, FindingSeesActiveObjectsOnly) {
  Load("Lifecycle.Find", [&] {
    auto& a = Object::Create("shown");
    a.SetTag("Letter");
    a.AddComponent<Recorder>(journal, "a");
    auto& b = Object::Create("hidden");
    b.SetTag("Letter");
    b.AddComponent<Recorder>(journal, "b");
    b.SetActive(false);
    auto& c = Object::Create("disabled");
    c.AddComponent<Recorder>(journal, "c").SetEnabled(false);
  });
  EXPECT_NE(engine::Find::ByName("shown"), nullptr);
  EXPECT_EQ(engine::Find::ByName("hidden"), nullptr);
  EXPECT_EQ(engine::Find::AllWithTag("Letter").size(), 1u);
  EXPECT_EQ(engine::Find::WithTag("letter"), nullptr);  // tags compare exactly
  EXPECT_EQ(engine::Find::ObjectsOfType<Recorder>().size(), 1u);
}

class Linker : public engine::Component {
 public:
  Object* partner = nullptr;
  bool awoke = false;
  void Awake() override { awoke = true; }
};

TEST_F(LifecycleTest, CloneIsAFreshTreeWithItsOwnReferencesWokenBeforeReturn) {
  engine::Template tmpl("Pair", [] () -> Object& {
    Object& root = Object::Create("pair");
    Object& child = Object::Create("half", &root.GetTransform());
    root.AddComponent<Linker>().partner = &child;
    return root;
  });
  Load("Lifecycle.Clone", [] {});
  Object& a = tmpl.Clone(engine::Vec3{1, 2, 0});
  Object& b = tmpl.Clone(engine::Vec3{5, 0, 0});
  Linker* la = a.GetComponent<Linker>();
  Linker* lb = b.GetComponent<Linker>();
  ASSERT_NE(la, nullptr);
  EXPECT_TRUE(la->awoke);
  EXPECT_NE(la->partner, lb->partner);
  EXPECT_EQ(&la->partner->GetTransform().Parent()->GetObject(), &a);
  EXPECT_EQ(a.GetTransform().Position(), (engine::Vec3{1, 2, 0}));
  EXPECT_EQ(la->partner->GetTransform().Position(), (engine::Vec3{1, 2, 0}));
  engine::Template other("Other", []() -> Object& { return Object::Create("other"); });
  EXPECT_NE(tmpl.Id(), other.Id());
}

TEST_F(LifecycleTest, CloneOfInactiveTemplateWakesAtActivation) {
  engine::Template tmpl("Sleeper", [this]() -> Object& {
    Object& root = Object::Create("sleeper");
    root.AddComponent<Recorder>(journal, "t");
    root.SetActive(false);
    return root;
  });
  Load("Lifecycle.InactiveClone", [] {});
  Object& clone = tmpl.Clone();
  EXPECT_TRUE(journal.empty());
  clone.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}

// Pools clone their templates inactive; OnBuilt is where a component gets ready for a first
// activation that comes during play.
class BuiltRecorder : public Recorder {
 public:
  using Recorder::Recorder;
  void OnBuilt() override { Note("OnBuilt"); }
};

TEST_F(LifecycleTest, OnBuiltRunsOnceWhenTheRecipeHasReturnedBeforeAnyAwakeActiveOrNot) {
  Load("Lifecycle.Built", [] {});
  for (const bool active : {true, false}) {
    journal.clear();
    engine::Template tmpl("Built", [this, active]() -> Object& {
      Object& root = Object::Create("root");
      root.SetActive(active);
      root.AddComponent<BuiltRecorder>(journal, "root");
      Object::Create("child", &root.GetTransform()).AddComponent<BuiltRecorder>(journal, "child");
      journal.push_back("recipe returns");
      return root;
    });
    Object& clone = tmpl.Clone();
    const std::vector<std::string> built{"recipe returns", "root.OnBuilt", "child.OnBuilt"};
    const std::vector<std::string> woken{"root.Awake", "child.Awake", "root.OnEnable", "child.OnEnable"};
    std::vector<std::string> expected = built;
    if (active) expected.insert(expected.end(), woken.begin(), woken.end());
    EXPECT_EQ(journal, expected) << "active " << active;
    clone.SetActive(false);
    clone.SetActive(true);
    EXPECT_EQ(CountOf(journal, "root.OnBuilt"), 1) << "active " << active;
    EXPECT_EQ(CountOf(journal, "child.Awake"), 1) << "active " << active;
  }
  // Added at run time to an active object: ready, then awake at once.
  journal.clear();
  Object::Create("late").AddComponent<BuiltRecorder>(journal, "late");
  EXPECT_EQ(journal, (std::vector<std::string>{"late.OnBuilt", "late.Awake", "late.OnEnable"}));
}

TEST_F(LifecycleTest, SceneLoadDestroysOldObjectsButNotPersistentOnes) {
  Load("Lifecycle.First", [&] {
    Object::Create("old").AddComponent<Recorder>(journal, "old");
    Object& keep = Object::Create("keeper");
    keep.AddComponent<Recorder>(journal, "keep");
    keep.MarkPersistent();
  });
  engine::SceneManager::Register("Lifecycle.Second", [] { Object::Create("new"); });
  backend.Step(1);
  journal.clear();
  engine::SceneManager::LoadScene("Lifecycle.Second");
  EXPECT_EQ(world.ActiveSceneName(), "Lifecycle.First");  // at the end of the frame
  backend.Step(1);
  EXPECT_EQ(world.ActiveSceneName(), "Lifecycle.Second");
  EXPECT_EQ(CountOf(journal, "old.OnDestroy"), 1);
  EXPECT_EQ(CountOf(journal, "keep.OnDestroy"), 0);
  EXPECT_NE(engine::Find::ByName("keeper"), nullptr);
  EXPECT_EQ(engine::Find::ByName("old"), nullptr);
  EXPECT_NE(engine::Find::ByName("new"), nullptr);
}

// A scene loaded at a frame's end starts in that frame, right after it wakes, so what its Starts
// make is there before its first frame; its first Update still comes with that frame.
TEST_F(LifecycleTest, ASceneLoadedAtAFramesEndStartsInThatFrame) {
  Load("Lifecycle.Before", [] { Object::Create("before"); });
  engine::SceneManager::Register("Lifecycle.After", [this] { Object::Create("n").AddComponent<Recorder>(journal, "n"); });
  backend.Step(1);
  engine::SceneManager::LoadScene("Lifecycle.After");
  backend.Step(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"n.Awake", "n.OnEnable", "n.Start"}));
  journal.clear();
  backend.Step(1);
  EXPECT_EQ(CountOf(journal, "n.Start"), 0);
  EXPECT_EQ(CountOf(journal, "n.Update"), 1);
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndChangesNothing) {
  Load("Lifecycle.Stay", [] { Object::Create("here"); });
  engine::Log::Clear();
  engine::SceneManager::LoadScene("NoSuchScene");
  backend.Step(2);
  EXPECT_EQ(world.ActiveSceneName(), "Lifecycle.Stay");
  EXPECT_NE(engine::Find::ByName("here"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("NoSuchScene"));
}

TEST_F(LifecycleTest, BackgroundLoadReportsDoneAfterPolling) {
  Load("Lifecycle.Before", [] {});
  engine::SceneManager::Register("Lifecycle.After", [] { Object::Create("arrived"); });
  auto op = engine::SceneManager::LoadSceneAsync("Lifecycle.After");
  int polls = 0;
  while (!op->IsDone() && polls < 10) {
    ++polls;
    backend.Step(1);
  }
  EXPECT_TRUE(op->IsDone());
  EXPECT_GE(polls, 2);
  EXPECT_EQ(world.ActiveSceneName(), "Lifecycle.After");
  EXPECT_NE(engine::Find::ByName("arrived"), nullptr);
}

TEST_F(LifecycleTest, BackgroundLoadOfAnUnknownSceneFailsAtOnceAndChangesNothing) {
  Load("Lifecycle.Stays", [] { Object::Create("here"); });
  engine::Log::Clear();
  auto op = engine::SceneManager::LoadSceneAsync("NoSuchBackgroundScene");
  EXPECT_TRUE(op->Failed());
  backend.Step(3);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(world.ActiveSceneName(), "Lifecycle.Stays");
  EXPECT_TRUE(engine::Log::Contains("NoSuchBackgroundScene"));
  auto good = engine::SceneManager::LoadSceneAsync("Lifecycle.Stays");
  EXPECT_FALSE(good->Failed());
}

TEST_F(LifecycleTest, RefExpiresWithItsObject) {
  Load("Lifecycle.Ref", [] {});
  Object& o = Object::Create("temp");
  engine::Ref<Object> ref(o);
  EXPECT_TRUE(ref.Exists());
  Object::Destroy(o);
  EXPECT_FALSE(ref.Exists());
  backend.Step(1);
  EXPECT_FALSE(ref.Exists());
}

// A loading screen that is nothing but its cover, then a level loaded from it: both journal their
// moments. One frame runs on each.
void LoadUnderAPlainCover(Engine& world, engine::HeadlessBackend& backend, std::vector<std::string>& journal) {
  engine::SceneManager::Register("Cover.Loading", [&journal] {
    Object& cover = Object::Create("Screen");
    cover.AddComponent<Recorder>(journal, "cover");
    cover.MarkLoadingCover();
  });
  engine::SceneManager::Register("Cover.Level", [&journal] { Object::Create("Level").AddComponent<Recorder>(journal, "level"); });
  ASSERT_TRUE(world.LoadSceneNow("Cover.Loading"));
  backend.Step(1);
  world.LoadScene("Cover.Level");
  backend.Step(1);
}

}  // namespace

// A loading screen marked as its scene's cover stays through the load of the next scene while a
// window readies that scene's art: it alone runs, finding does not see it, the new scene's time
// stands still, and it goes when the new scene is released.
TEST(LoadingCoverTest, TheCoverRunsAloneWhileTheNewSceneIsHeldAndGoesWhenItIsReleased) {
  std::vector<std::string> journal;
  Engine world;
  engine::HeadlessBackend backend{world};
  world.SetKeepsLoadingCovers(true);
  Object* cover = nullptr;
  engine::SceneManager::Register("Cover.Loading", [&] {
    cover = &Object::Create("Screen");
    cover->AddComponent<Recorder>(journal, "cover");
    Object::Create("Figure", &cover->GetTransform()).AddComponent<Recorder>(journal, "figure");
    cover->MarkLoadingCover();
    Object::Create("Loader").AddComponent<Recorder>(journal, "loader");
  });
  engine::SceneManager::Register("Cover.Level", [&] {
    Object::Create("Level").AddComponent<Recorder>(journal, "level");
    // Named as the cover's: the new scene's own is the one found.
    Object::Create("Screen");
  });
  ASSERT_TRUE(world.LoadSceneNow("Cover.Loading"));
  backend.Step(1);
  journal.clear();
  world.LoadScene("Cover.Level");
  backend.Step(1);
  ASSERT_EQ(world.ActiveSceneName(), "Cover.Level");
  EXPECT_TRUE(world.HasLoadingCover());
  EXPECT_EQ(CountOf(journal, "loader.OnDestroy"), 1) << "the rest of the leaving scene goes at the load";
  EXPECT_EQ(CountOf(journal, "cover.OnDestroy"), 0);
  EXPECT_EQ(CountOf(journal, "level.Start"), 1) << "the new scene is built and started under the cover";
  Object* found = engine::Find::ByName("Screen");
  ASSERT_NE(found, nullptr);
  EXPECT_NE(found, cover);
  EXPECT_EQ(engine::Find::ByName("Figure"), nullptr);
  EXPECT_TRUE(cover->IsCovering());

  world.HoldNewScene();
  EXPECT_TRUE(world.NewSceneHeld());
  journal.clear();
  const double gameTime = world.GameTime();
  const std::uint64_t steps = world.PhysicsStepCount();
  backend.Step(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"cover.Update", "figure.Update", "cover.Update", "figure.Update",
                                               "cover.Update", "figure.Update"}));
  EXPECT_EQ(world.GameTime(), gameTime);
  EXPECT_EQ(world.PhysicsStepCount(), steps);
  EXPECT_GT(world.DeltaTime(), 0.0f) << "the cover moves at the real pace";

  journal.clear();
  world.ReleaseNewScene();
  EXPECT_FALSE(world.NewSceneHeld());
  EXPECT_FALSE(world.HasLoadingCover());
  EXPECT_EQ(CountOf(journal, "cover.OnDestroy"), 1);
  EXPECT_EQ(CountOf(journal, "figure.OnDestroy"), 1);
  journal.clear();
  backend.Step(1);
  EXPECT_EQ(CountOf(journal, "level.Update"), 1);
  EXPECT_EQ(CountOf(journal, "cover.Update"), 0);
  EXPECT_GT(world.GameTime(), gameTime);
}

// Where nothing holds the new scene for its art, the cover is gone before the new scene's first
// Update: with the scene it came from (no window keeps covers), or at the next frame's start.
TEST(LoadingCoverTest, WithoutAHoldTheCoverIsGoneBeforeTheNewScenesFirstUpdate) {
  for (const bool keeps : {false, true}) {
    std::vector<std::string> journal;
    Engine world;
    engine::HeadlessBackend backend{world};
    world.SetKeepsLoadingCovers(keeps);
    ASSERT_NO_FATAL_FAILURE(LoadUnderAPlainCover(world, backend, journal));
    EXPECT_EQ(world.HasLoadingCover(), keeps);
    EXPECT_EQ(CountOf(journal, "cover.OnDestroy"), keeps ? 0 : 1) << keeps;
    world.HoldNewScene();  // what a window does only once it has art to ready
    world.ReleaseNewScene();
    journal.clear();
    backend.Step(1);
    EXPECT_EQ(CountOf(journal, "level.Update"), 1) << keeps;
    EXPECT_EQ(CountOf(journal, "cover.Update"), 0) << keeps;
    EXPECT_FALSE(world.HasLoadingCover());
  }
}

// A cover kept but never held (the window had no art to ready) is dropped at the next frame's
// start, before anything of the new scene runs; a hold asked for with no cover holds nothing.
TEST(LoadingCoverTest, AKeptCoverNobodyHoldsForGoesAtTheNextFrame) {
  std::vector<std::string> journal;
  Engine world;
  engine::HeadlessBackend backend{world};
  world.SetKeepsLoadingCovers(true);
  ASSERT_NO_FATAL_FAILURE(LoadUnderAPlainCover(world, backend, journal));
  ASSERT_TRUE(world.HasLoadingCover());
  journal.clear();
  backend.Step(1);
  EXPECT_EQ(CountOf(journal, "cover.OnDestroy"), 1);
  EXPECT_EQ(CountOf(journal, "cover.Update"), 0);
  EXPECT_EQ(CountOf(journal, "level.Update"), 1);
  world.HoldNewScene();
  EXPECT_FALSE(world.NewSceneHeld()) << "nothing to hold it behind";
}

// A background load that names the clips its scene plays is built only once they are in memory:
// where loads wait over frames the leaving scene goes on meanwhile, frame after frame; elsewhere
// the load waits for the fetch at once. Either way the build never makes a clip itself.
TEST(BackgroundLoadClipsTest, TheSceneIsBuiltOnlyOnceItsClipsAreInMemory) {
  for (const bool overFrames : {true, false}) {
    SCOPED_TRACE(overFrames ? "over frames" : "at the load");
    std::vector<std::string> journal;
    Engine world;
    engine::HeadlessBackend backend{world};
    world.SetLoadsWaitOverFrames(overFrames);
    bool made = false;
    std::vector<bool> waits;
    int providerAsks = 0;
    engine::AudioClips::SetProvider([&](const std::string&) {
      ++providerAsks;
      return std::make_shared<engine::AudioClip>("music", std::vector<float>(8, 0.5f));
    });
    engine::AudioClips::SetFetcher([&](const std::string& name, bool wait) -> engine::AudioClipPtr {
      waits.push_back(wait);
      if (wait) made = true;  // what a blocking wait for the worker comes to
      if (!made || name != "music") return nullptr;
      return std::make_shared<engine::AudioClip>("music", std::vector<float>(8, 0.25f));
    });
    bool heldAtBuild = false;
    engine::SceneManager::Register("Clips.Before", [&] { Object::Create("Screen").AddComponent<Recorder>(journal, "screen"); });
    engine::SceneManager::Register("Clips.Level", [&] {
      heldAtBuild = engine::AudioClips::Has("music");
      engine::AudioClips::Get("music");
      Object::Create("Level").AddComponent<Recorder>(journal, "level");
    });
    ASSERT_TRUE(world.LoadSceneNow("Clips.Before"));
    backend.Step(1);
    journal.clear();
    auto op = engine::SceneManager::LoadSceneAsync("Clips.Level", {"music"});
    if (overFrames) {
      backend.Step(5);
      EXPECT_EQ(world.ActiveSceneName(), "Clips.Before") << "not built before its music is made";
      EXPECT_FALSE(op->IsDone());
      EXPECT_EQ(CountOf(journal, "screen.Update"), 5) << "the leaving scene keeps running";
      EXPECT_EQ(std::count(waits.begin(), waits.end(), true), 0) << "never waited for";
      made = true;
    }
    backend.Step(3);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(world.ActiveSceneName(), "Clips.Level");
    EXPECT_TRUE(heldAtBuild) << "the build found its music in memory";
    EXPECT_EQ(providerAsks, 0) << "the build made no clip itself";
    ASSERT_NE(engine::AudioClips::Get("music"), nullptr);
    EXPECT_EQ(engine::AudioClips::Get("music")->Samples().front(), 0.25f) << "the fetched clip is the one kept";
    engine::AudioClips::Clear();
    engine::SceneManager::ClearRegistered();
  }
}

// A scene built in steps names the clips its build makes sounds of when it is registered: a
// background load fetches them with those it names, so no step reads one. Where the fetcher
// reads a clip in the ask itself (no threads, the browser build), the asks are spread over the
// frames while the leaving scene keeps running, rather than all made in one frame.
TEST(BackgroundLoadClipsTest, AStepBuiltScenesOwnClipsAreFetchedToo) {
  Engine world;
  engine::HeadlessBackend backend{world};
  world.SetLoadsWaitOverFrames(true);
  int providerAsks = 0;
  engine::AudioClips::SetProvider([&](const std::string& name) {
    ++providerAsks;
    return std::make_shared<engine::AudioClip>(name, std::vector<float>(8, 0.5f));
  });
  std::vector<std::string> asked;
  engine::AudioClips::SetFetcher([&](const std::string& name, bool) {
    asked.push_back(name);
    // Read in the ask: longer than a frame gives to asks.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
    while (std::chrono::steady_clock::now() < until) {
    }
    return std::make_shared<engine::AudioClip>(name, std::vector<float>(8, 0.25f));
  });
  std::vector<std::string> missingAtBuild;
  engine::SceneManager::Register("Clips.Before", [] { Object::Create("Screen"); });
  engine::SceneManager::RegisterInSteps(
      "Clips.Steps",
      [&]() -> engine::SceneBuild {
        for (const char* clip : {"music", "hit", "fall"}) {
          if (!engine::AudioClips::Has(clip)) missingAtBuild.push_back(clip);
          engine::AudioClips::Get(clip);
          co_yield engine::kBuildStep;
        }
      },
      [] { return std::vector<std::string>{"hit", "music", "fall"}; });
  ASSERT_TRUE(world.LoadSceneNow("Clips.Before"));
  backend.Step(1);
  auto op = engine::SceneManager::LoadSceneAsync("Clips.Steps", {"music"});
  EXPECT_EQ(asked.size(), 1u) << "one slow ask in the frame of the load";
  backend.Step(1);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(world.ActiveSceneName(), "Clips.Before") << "not built before its clips are in memory";
  backend.Step(5);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(world.ActiveSceneName(), "Clips.Steps");
  EXPECT_EQ(asked, (std::vector<std::string>{"music", "hit", "fall"})) << "each asked for once, the named first";
  EXPECT_TRUE(missingAtBuild.empty());
  EXPECT_EQ(providerAsks, 0) << "the build made no clip itself";
  engine::AudioClips::Clear();
  engine::SceneManager::ClearRegistered();
}

namespace {

// A scene built in steps: three objects, the middle one by an awaited part with a step of its own.
engine::SceneBuild BuildMiddlePart(std::vector<std::string>* journal) {
  Object::Create("B").AddComponent<Recorder>(*journal, "b");
  co_yield engine::kBuildStep;
  Object::Create("B2").AddComponent<Recorder>(*journal, "b2");
}

engine::SceneBuild BuildInSteps(std::vector<std::string>* journal, bool fails) {
  Object::Create("A").AddComponent<Recorder>(*journal, "a");
  co_yield engine::kBuildStep;
  co_await BuildMiddlePart(journal);
  co_yield engine::kBuildStep;
  if (fails) throw std::runtime_error("a broken step");
  Object::Create("C").AddComponent<Recorder>(*journal, "c");
}

void RegisterSteppedScenes(std::vector<std::string>& journal, bool fails = false) {
  engine::SceneManager::Register("Steps.Loading", [&journal] {
    Object& cover = Object::Create("Screen");
    cover.AddComponent<Recorder>(journal, "cover");
    cover.MarkLoadingCover();
  });
  engine::SceneManager::RegisterInSteps("Steps.Level", [&journal, fails] { return BuildInSteps(&journal, fails); });
}

std::vector<std::string> MomentsOf(const std::vector<std::string>& journal, const std::string& moment) {
  std::vector<std::string> out;
  for (const std::string& e : journal) {
    if (e.size() > moment.size() && e.compare(e.size() - moment.size(), moment.size(), moment) == 0 &&
        e[e.size() - moment.size() - 1] == '.') {
      out.push_back(e.substr(0, e.size() - moment.size() - 1));
    }
  }
  return out;
}

}  // namespace

// Behind a kept cover, each frame runs one step of the builder after the cover's Update, while
// the cover keeps moving; what the steps made wakes only once the builder has ended, in creation
// order, and starts a frame later; only then does the load count and report done, and the scene
// cannot be released before.
TEST(SteppedBuildTest, BehindACoverTheSceneIsBuiltAStepAFrameAndStartsOnlyOnceWhole) {
  std::vector<std::string> journal;
  Engine world;
  engine::HeadlessBackend backend{world};
  world.SetKeepsLoadingCovers(true);
  RegisterSteppedScenes(journal);
  ASSERT_TRUE(world.LoadSceneNow("Steps.Loading"));
  backend.Step(1);
  auto op = engine::SceneManager::LoadSceneAsync("Steps.Level");
  backend.Step(2);  // the background load's frame, then the unload at the frame's end
  ASSERT_TRUE(world.BuildingScene());
  ASSERT_TRUE(world.NewSceneHeld());
  const std::uint64_t loads = world.SceneLoads();
  journal.clear();

  // Step by step: A; B (the part's first step, run in the same step as the await); B2; C.
  const std::vector<std::vector<std::string>> made = {{"A"}, {"A", "B"}, {"A", "B", "B2"}, {"A", "B", "B2", "C"}};
  for (const auto& names : made) {
    backend.Step(1);
    for (const char* n : {"A", "B", "B2", "C"}) {
      const bool expected = std::find(names.begin(), names.end(), n) != names.end();
      EXPECT_EQ(engine::Find::ByName(n) != nullptr, expected) << n << " after " << names.size() << " steps";
    }
    EXPECT_TRUE(MomentsOf(journal, "Awake").empty()) << "nothing wakes before the builder has ended";
    world.ReleaseNewScene();
    EXPECT_TRUE(world.NewSceneHeld()) << "not released while it is being built";
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(world.SceneLoads(), loads);
  }
  EXPECT_EQ(CountOf(journal, "cover.Update"), 4) << "the cover ran every frame of the build";

  journal.clear();
  backend.Step(1);
  EXPECT_EQ(MomentsOf(journal, "Awake"), (std::vector<std::string>{"a", "b", "b2", "c"}));
  EXPECT_EQ(MomentsOf(journal, "OnEnable"), (std::vector<std::string>{"a", "b", "b2", "c"}));
  EXPECT_TRUE(MomentsOf(journal, "Start").empty());
  EXPECT_FALSE(op->IsDone());

  journal.clear();
  backend.Step(1);
  EXPECT_EQ(MomentsOf(journal, "Start"), (std::vector<std::string>{"a", "b", "b2", "c"}));
  EXPECT_TRUE(MomentsOf(journal, "Update").size() == 1) << "only the cover updates while held";
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(world.BuildingScene());
  EXPECT_EQ(world.SceneLoads(), loads + 1);
  EXPECT_TRUE(world.NewSceneHeld()) << "held for the window to ready its art";

  world.ReleaseNewScene();
  EXPECT_FALSE(world.NewSceneHeld());
  journal.clear();
  backend.Step(1);
  EXPECT_EQ(MomentsOf(journal, "Update"), (std::vector<std::string>{"a", "b", "b2", "c"}));
}

// Without a cover kept (headless runs, tests) the steps all run at the load, as a plain builder
// does; a step that throws is logged and what was built before it still wakes.
TEST(SteppedBuildTest, WithoutACoverEveryStepRunsAtTheLoadAndABrokenStepIsLogged) {
  for (const bool keeps : {false, true}) {
    SCOPED_TRACE(keeps ? "behind a cover" : "no cover");
    std::vector<std::string> journal;
    Engine world;
    engine::HeadlessBackend backend{world};
    world.SetKeepsLoadingCovers(keeps);
    RegisterSteppedScenes(journal, /*fails=*/keeps);
    ASSERT_TRUE(world.LoadSceneNow("Steps.Loading"));
    backend.Step(1);
    journal.clear();
    engine::Log::Clear();
    world.LoadScene("Steps.Level");
    if (!keeps) {
      backend.Step(1);
      EXPECT_EQ(MomentsOf(journal, "Start"), (std::vector<std::string>{"a", "b", "b2", "c"}));
      EXPECT_FALSE(world.BuildingScene());
      continue;
    }
    backend.Step(10);
    EXPECT_FALSE(world.BuildingScene());
    EXPECT_TRUE(engine::Log::Contains("a broken step"));
    EXPECT_EQ(MomentsOf(journal, "Start"), (std::vector<std::string>{"a", "b", "b2"}));
    EXPECT_EQ(engine::Find::ByName("C"), nullptr);
  }
}
