#include <gtest/gtest.h>

#include <time.h>

#include <vector>

#include "engine/engine.hpp"
#include "engine/find.hpp"
#include "engine/frame_profile.hpp"
#include "engine/frame_times.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/scene_manager.hpp"
#include "engine/trace.hpp"

namespace {

using engine::FrameTimes;

TEST(FrameTimesTest, MedianPercentileAndLongestOfARun) {
  struct Case {
    const char* what;
    std::vector<double> ms;
    double median;
    double p99;
    double longest;
  };
  std::vector<double> steady(99, 5.0);
  steady.push_back(40.0);
  std::vector<double> threeHitches(197, 5.0);
  threeHitches.insert(threeHitches.end(), 3, 30.0);
  const Case cases[] = {
      {"one frame", {7.0}, 7.0, 7.0, 7.0},
      {"odd count, any order", {3.0, 1.0, 2.0}, 2.0, 3.0, 3.0},
      {"even count takes the lower middle", {1.0, 2.0, 3.0, 4.0}, 2.0, 4.0, 4.0},
      {"one hitch in a hundred is the longest, not the 99th percentile", steady, 5.0, 5.0, 40.0},
      {"three hitches in two hundred reach the 99th percentile", threeHitches, 5.0, 30.0, 30.0},
      {"beyond the histogram the longest stays exact", {1.0, 900.0}, 1.0, 900.0, 900.0},
  };
  for (const Case& c : cases) {
    FrameTimes t;
    for (double ms : c.ms) t.Add(ms / 1000);
    EXPECT_EQ(t.Count(), c.ms.size()) << c.what;
    // Within the histogram's 10 µs step.
    EXPECT_NEAR(t.Median() * 1000, c.median, 0.01) << c.what;
    EXPECT_NEAR(t.Percentile(0.99) * 1000, c.p99, 0.01) << c.what;
    EXPECT_DOUBLE_EQ(t.Longest() * 1000, c.longest) << c.what;
  }
}

TEST(FrameTimesTest, EmptyNegativeAndResetRuns) {
  FrameTimes t;
  EXPECT_EQ(t.Count(), 0u);
  EXPECT_EQ(t.Median(), 0);
  t.Add(-0.5);  // a clock that stepped back counts as an instant frame
  EXPECT_EQ(t.Count(), 1u);
  EXPECT_EQ(t.Longest(), 0);
  t.Add(0.002);
  t.Reset();
  EXPECT_EQ(t.Count(), 0u);
  EXPECT_EQ(t.Longest(), 0);
  t.Add(0.001);
  EXPECT_NEAR(t.Median(), 0.001, 1e-5);
}

// Burns CPU time on the main thread, so a frame has a length to measure.
class Busy : public engine::Component {
 public:
  double seconds = 0.002;
  void Update() override {
    timespec start{};
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    do {
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    } while ((now.tv_sec - start.tv_sec) + (now.tv_nsec - start.tv_nsec) * 1e-9 < seconds);
  }
};

class FrameEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Trace::KeepInMemory(true);
    engine::Trace::ClearEvents();
    engine::SceneManager::Register("Test.First", [] { engine::Object::Create("Busy").AddComponent<Busy>(); });
    engine::SceneManager::Register("Test.Second", [] {});
  }
  void TearDown() override {
    engine::Trace::KeepInMemory(false);
    engine::Trace::ClearEvents();
  }
  static std::vector<nlohmann::ordered_json> FrameEvents() {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : engine::Trace::Events()) {
      if (e["event"] == "frames") out.push_back(e);
    }
    return out;
  }
};

TEST_F(FrameEventsTest, EachSceneEndsWithItsFrameTimes) {
  engine::Engine world;
  engine::HeadlessBackend backend(world);
  ASSERT_TRUE(world.LoadSceneNow("Test.First"));
  backend.Step(30);
  EXPECT_TRUE(FrameEvents().empty()) << "the scene has not ended";

  world.LoadScene("Test.Second");
  backend.Step(1);  // the frame that loads it still belongs to the first
  ASSERT_EQ(FrameEvents().size(), 0u);
  backend.Step(10);
  std::vector<nlohmann::ordered_json> events = FrameEvents();
  ASSERT_EQ(events.size(), 1u);
  const auto& first = events[0];
  EXPECT_EQ(first["scene"], "Test.First");
  // 31 frames ran in it; the time of the 31st ends when the next frame starts.
  EXPECT_EQ(first["count"], 31);
  const double median = first["median_ms"].get<double>();
  EXPECT_GE(median, 2.0) << "each frame spent 2 ms of CPU";
  EXPECT_LE(median, first["p99_ms"].get<double>());
  EXPECT_LE(first["p99_ms"].get<double>(), first["longest_ms"].get<double>());

  world.TraceFrameTimes();
  events = FrameEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["scene"], "Test.Second");
  // Ten frames ran; the last one's time would end with a frame that never starts.
  EXPECT_EQ(events[1]["count"], 9);
  EXPECT_LT(events[1]["median_ms"].get<double>(), median) << "an empty scene is cheaper";
}

// Quiet but for one frame, whose Update burns 3 ms.
class Spike : public engine::Component {
 public:
  int calls = 0;
  std::uint64_t spikedIn = 0;
  void Update() override {
    if (++calls != 5) return;
    spikedIn = engine::Engine::Current().FrameCount();
    Busy burn;
    burn.seconds = 0.003;
    burn.Update();
  }
};

// With the frame profile on, every frame is traced with what its time went on, so a slow frame
// names the call that made it slow; with it off, nothing is added.
TEST_F(FrameEventsTest, TheFrameProfileNamesWhatMadeAFrameSlow) {
  engine::SceneManager::Register("Test.Spike", [] { engine::Object::Create("Spike").AddComponent<Spike>(); });
  auto profiled = [] {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : engine::Trace::Events()) {
      if (e["event"] == "frame_cpu") out.push_back(e);
    }
    return out;
  };
  {
    engine::Engine world;
    engine::HeadlessBackend backend(world);
    ASSERT_TRUE(world.LoadSceneNow("Test.Spike"));
    backend.Step(10);
    EXPECT_TRUE(profiled().empty()) << "the profile is off";
  }
  engine::Trace::ClearEvents();
  engine::FrameProfile::Enable(true);
  engine::Engine world;
  engine::HeadlessBackend backend(world);
  ASSERT_TRUE(world.LoadSceneNow("Test.Spike"));
  backend.Step(10);
  engine::FrameProfile::Enable(false);
  const auto* spike = engine::Find::ByName("Spike")->GetComponent<Spike>();
  const std::vector<nlohmann::ordered_json> frames = profiled();
  // Each frame's event comes when the next one starts.
  ASSERT_EQ(frames.size(), 9u);
  int slow = 0;
  for (const auto& f : frames) {
    const bool spiked = f["number"] == spike->spikedIn;
    EXPECT_EQ(f["scene"], "Test.Spike");
    if (!spiked) {
      EXPECT_LT(f["cpu_ms"].get<double>(), 3.0) << f.dump();
      for (const auto& call : f["slowest"]) EXPECT_EQ(call["call"].get<std::string>().find("Spike"), std::string::npos) << f.dump();
      continue;
    }
    ++slow;
    EXPECT_GE(f["cpu_ms"].get<double>(), 3.0) << f.dump();
    EXPECT_GE(f["wall_ms"].get<double>(), f["cpu_ms"].get<double>() - 0.05) << f.dump();
    EXPECT_GE(f["parts"]["updates"].get<double>(), 3.0) << f.dump();
    ASSERT_FALSE(f["slowest"].empty()) << f.dump();
    EXPECT_NE(f["slowest"][0]["call"].get<std::string>().find("Spike.Update"), std::string::npos) << f.dump();
    EXPECT_GE(f["slowest"][0]["ms"].get<double>(), 3.0) << f.dump();
  }
  EXPECT_EQ(slow, 1) << "the spiking frame is among the events";
}

TEST_F(FrameEventsTest, NothingIsCountedWithoutATrace) {
  engine::Trace::KeepInMemory(false);
  engine::Engine world;
  engine::HeadlessBackend backend(world);
  ASSERT_TRUE(world.LoadSceneNow("Test.First"));
  backend.Step(5);
  engine::Trace::KeepInMemory(true);
  world.TraceFrameTimes();
  EXPECT_TRUE(FrameEvents().empty());
}

}  // namespace

namespace {

// The frames a new scene is held behind its loading cover show the cover: they count for the
// scene the cover came from, whose event is written once the new scene runs.
TEST_F(FrameEventsTest, FramesHeldBehindALoadingCoverCountForTheSceneItCameFrom) {
  engine::Engine world;
  engine::HeadlessBackend backend(world);
  world.SetKeepsLoadingCovers(true);
  engine::SceneManager::Register("Test.Covered", [] {
    engine::Object& cover = engine::Object::Create("Cover");
    cover.AddComponent<Busy>();
    cover.MarkLoadingCover();
  });
  ASSERT_TRUE(world.LoadSceneNow("Test.Covered"));
  backend.Step(5);
  world.LoadScene("Test.Second");
  backend.Step(1);
  world.HoldNewScene();
  backend.Step(4);
  EXPECT_TRUE(FrameEvents().empty()) << "still showing the cover";
  world.ReleaseNewScene();
  backend.Step(1);
  const std::vector<nlohmann::ordered_json> events = FrameEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["scene"], "Test.Covered");
  EXPECT_EQ(events[0]["count"], 10);
  EXPECT_GE(events[0]["median_ms"].get<double>(), 2.0) << "the held frames ran the cover's 2 ms";
}

}  // namespace
