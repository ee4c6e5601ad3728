/*
 * Checks game time, fixed steps, coroutine waits and delayed calls by driving one engine frame by
 * frame through the headless backend. The fixture loads a scene whose builder creates one object
 * with a Runner and a StepCounter. Tests start the Runner's coroutines, step a known number of
 * frames, then read marks or steps. A frame here is 1/60 s and a fixed step 0.02 s, which is where
 * the frame counts come from.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"

using engine::Coroutine;
using engine::Engine;
using engine::Object;

namespace {

class StepCounter : public engine::Component {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

// Runs sequences handed to it and notes when they resume.
class Runner : public engine::Component {
 public:
  std::vector<double> marks;
  // Awaited by two coroutines at once, so no run's deadline may be kept in this object.
  engine::WaitForSeconds shared{2.0f};

  Coroutine WaitThenMark(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    marks.push_back(engine::Time::GameTime());
  }
  Coroutine WaitShared() {
    co_await shared;
    marks.push_back(engine::Time::GameTime());
  }
  Coroutine MarkEveryFrame() {
    for (;;) {
      marks.push_back(engine::Time::GameTime());
      co_await engine::NextFrame();
    }
  }
  Coroutine Nested() {
    co_await WaitThenMark(0.5f);
    // -1 cannot be mistaken for a game time, so its place in marks shows when the outer part
    // resumed.
    marks.push_back(-1);
  }
};

class TimeTest : public ::testing::Test {
 protected:
  Engine world;
  engine::HeadlessBackend backend{world};
  Runner* runner = nullptr;
  StepCounter* counter = nullptr;

  void SetUp() override {
    engine::SceneManager::Register("Time.Scene", [this] {
      Object& o = Object::Create("runner");
      runner = &o.AddComponent<Runner>();
      counter = &o.AddComponent<StepCounter>();
    });
    // The builder runs in here and sets runner and counter, which are null until then.
    ASSERT_TRUE(world.LoadSceneNow("Time.Scene"));
    backend.Step(1);
  }
};

TEST_F(TimeTest, TimeScaleScalesGameTimeAndPhysicsSteps) {
  world.SetTimeScale(1.3f);
  const double t0 = world.GameTime();
  const int s0 = counter->steps;
  backend.Step(60);
  EXPECT_NEAR(world.GameTime() - t0, 1.3, 1e-6);
  // 60 frames are 1 s of real time, so 1.3 s of game time, and 1.3 / 0.02 = 65 steps.
  EXPECT_EQ(counter->steps - s0, 65);
}

TEST_F(TimeTest, TimeScaleZeroStopsWaitsAndSteps) {
  world.SetTimeScale(0);
  const int s0 = counter->steps;
  runner->StartCoroutine(runner->WaitThenMark(0.1f));
  backend.Step(120);
  EXPECT_EQ(counter->steps, s0);
  EXPECT_TRUE(runner->marks.empty());
  EXPECT_EQ(world.DeltaTime(), 0.0f);
  world.SetTimeScale(1);
  // 7 frames make about 0.117 s, just past the 0.1 s wait; the 120 frames at scale 0 counted for
  // nothing.
  backend.Step(7);
  EXPECT_EQ(runner->marks.size(), 1u);
}

TEST_F(TimeTest, FrameTimeIsCappedSoAStallCannotExplodeThePhysics) {
  const int s0 = counter->steps;
  world.Frame(3.0);
  EXPECT_FLOAT_EQ(world.DeltaTime(), 0.1f);
  // The 3 s frame counts as 0.1 s, which is 5 steps of 0.02 s instead of 150.
  EXPECT_EQ(counter->steps - s0, 5);
}

TEST_F(TimeTest, WaitResumesAtItsDurationAndNotAFrameEarlier) {
  const double start = world.GameTime();
  runner->StartCoroutine(runner->WaitThenMark(2.5f));
  backend.Step(149);
  EXPECT_TRUE(runner->marks.empty());
  backend.Step(1);
  ASSERT_EQ(runner->marks.size(), 1u);
  EXPECT_NEAR(runner->marks[0] - start, 2.5, 1e-6);
}

TEST_F(TimeTest, WaitOfZeroResumesOneFrameLater) {
  const double start = world.GameTime();
  runner->StartCoroutine(runner->WaitThenMark(0));
  EXPECT_TRUE(runner->marks.empty());
  backend.Step(1);
  ASSERT_EQ(runner->marks.size(), 1u);
  EXPECT_GT(runner->marks[0], start);
}

TEST_F(TimeTest, OneKeptWaitServesTwoSequencesEachWithItsOwnDeadline) {
  const double start = world.GameTime();
  runner->StartCoroutine(runner->WaitShared());
  backend.Step(60);
  runner->StartCoroutine(runner->WaitShared());
  // 260 frames in all are about 4.3 s, past both deadlines: 0 + 2 s and 1 + 2 s.
  backend.Step(200);
  ASSERT_EQ(runner->marks.size(), 2u);
  EXPECT_NEAR(runner->marks[0] - start, 2.0, 1e-6);
  EXPECT_NEAR(runner->marks[1] - start, 3.0, 1e-6);
}

TEST_F(TimeTest, SequenceRunsAtOnceAndEndsWithDeactivation) {
  runner->StartCoroutine(runner->MarkEveryFrame());
  EXPECT_EQ(runner->marks.size(), 1u);  // ran up to its first wait at once
  backend.Step(3);
  EXPECT_EQ(runner->marks.size(), 4u);
  runner->GetObject().SetActive(false);
  backend.Step(3);
  runner->GetObject().SetActive(true);
  backend.Step(3);
  // One mark at the start and one for each of three frames; reactivation does not revive the
  // sequence.
  EXPECT_EQ(runner->marks.size(), 4u);
  EXPECT_EQ(world.RunningSequences(), 0);
}

TEST_F(TimeTest, DelayedCallSurvivesDeactivationAndEndsWithDestruction) {
  int calls = 0;
  runner->Invoke([&] { ++calls; }, 0.5f);
  runner->GetObject().SetActive(false);
  backend.Step(31);
  EXPECT_EQ(calls, 1);
  runner->GetObject().SetActive(true);
  runner->Invoke([&] { ++calls; }, 0.5f);
  Object::Destroy(runner->GetObject());
  backend.Step(40);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimeTest, NestedSequenceFinishesBeforeTheOuterGoesOn) {
  runner->StartCoroutine(runner->Nested());
  backend.Step(40);
  ASSERT_EQ(runner->marks.size(), 2u);
  EXPECT_EQ(runner->marks[1], -1);
}

TEST_F(TimeTest, StartingSequencesReusesPooledFrames) {
  for (int i = 0; i < 20; ++i) runner->StartCoroutine(runner->WaitThenMark(0.01f));
  backend.Step(3);
  // The first batch has ended by now, as 0.01 s is less than a frame, so its pooled memory is free
  // for the second batch.
  const auto blocks = engine::coroutine_pool::HeapBlocks();
  for (int i = 0; i < 20; ++i) runner->StartCoroutine(runner->WaitThenMark(0.01f));
  backend.Step(3);
  EXPECT_EQ(engine::coroutine_pool::HeapBlocks(), blocks);
}

}  // namespace
