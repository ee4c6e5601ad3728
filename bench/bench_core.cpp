// Frames of the engine's core: many components that only update, and many timed sequences.
#include <benchmark/benchmark.h>

#include "bench/bench_support.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"

using engine::Object;

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;
  void Update() override {
    // Scaled by the frame's length, so the angle gains 90 a second at any frame rate: a frame of
    // 0.1 seconds adds 9.
    angle += 90.0f * engine::Time::DeltaTime();
    GetTransform().SetLocalRotation(angle);
  }
};

class Pulser : public engine::Component {
 public:
  engine::WaitForSeconds second{1.0f};
  int pulses = 0;
  engine::Coroutine Pulse() {
    co_await second;
    ++pulses;
  }
  void Update() override {
    // Pulsers read the same frame count, so their sequences start together on one frame in 60
    // rather than spread out.
    if (engine::Time::FrameCount() % 60 == 0) StartCoroutine(Pulse());
  }
};

template <class C>
void RunScene(benchmark::State& state, int count, const char* name) {
  engine::Engine world;
  // The count is captured by value because the builder is registered under the name and run later,
  // by the load.
  engine::SceneManager::Register(name, [count] {
    for (int i = 0; i < count; ++i) Object::Create("o").AddComponent<C>();
  });
  world.LoadSceneNow(name);
  engine::HeadlessBackend backend(world);
  // Five rounds of Pulser starts fall within these 300 frames.
  backend.Step(300);  // warm the pools
  const long frames = StepFramesCountingAllocations(state, backend);
  // kIsRate divides the frames by the elapsed time.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_ThousandUpdatingObjects(benchmark::State& state) { RunScene<Spinner>(state, 1000, "Bench.Updates"); }
void BM_HundredSequencesEverySecond(benchmark::State& state) { RunScene<Pulser>(state, 100, "Bench.Sequences"); }

BENCHMARK(BM_ThousandUpdatingObjects);
BENCHMARK(BM_HundredSequencesEverySecond);

}  // namespace

BENCHMARK_MAIN();
