// The human-model pilot: what it recognises on screen, how late it acts, and that it can play.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/lib/human_pilot.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/object.hpp"
#include "engine/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/persistence/player_stats_manager.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/app/game_run_fixture.hpp"

namespace {

using Seen = HumanPilot::Seen;

TEST(HumanPilotTest, ReadsTheScreenByThePicturesAPlayerKnows) {
  const struct {
    const char* art;
    Seen seen;
  } cases[] = {
      {"ombrel_fly_0", Seen::Self},          {"ombrel_rise", Seen::Self},
      {"ombrel_death_1", Seen::Nothing},     {"ombrel_icon", Seen::Nothing},
      {"building_paris_low_215_a", Seen::Solid}, {"spikes_445", Seen::Solid},
      {"mine", Seen::Mine},                  {"trap_gear", Seen::Mine},
      {"boss_trap", Seen::Mine},             {"red_death_scream", Seen::Chaser},
      {"toxic_bubble", Seen::Bubble},        {"speed_reducer_fog", Seen::Fog},
      {"dizzy_stars", Seen::Dizzy},          {"letter_disc", Seen::Nothing},
      {"sky_paris", Seen::Nothing},          {"laudano_bottle", Seen::Nothing},
  };
  for (const auto& c : cases) EXPECT_EQ(HumanPilot::Classify(c.art), c.seen) << c.art;
}

// A camera and the figure's picture, nothing else: the pilot cruises about the middle of the
// sky, so it presses while the figure is low and lets go once it is seen high.
class HumanPilotReactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::SetPrimaryHeld(false);
    engine::SceneManager::Register("HumanPilot.Reaction", [this] {
      engine::Object& camera = engine::Object::Create("Main Camera");
      camera.SetTag("MainCamera");
      camera.AddComponent<engine::Camera>(5.5f);
      figure = &engine::Object::Create("Figure");
      figure->AddComponent<engine::SpriteRenderer>("ombrel_fly_0", engine::Vec2{1.1f, 1.1f}, 20);
      figure->GetTransform().SetPosition({0, -3, 0});
    });
    ASSERT_TRUE(world.LoadSceneNow("HumanPilot.Reaction"));
  }
  void TearDown() override { engine::Input::SetPrimaryHeld(false); }

  engine::Engine world;
  engine::Object* figure = nullptr;
};

TEST_F(HumanPilotReactionTest, ActsOnWhatItSawAFifthOfASecondAgoAndDecidesTenTimesASecond) {
  HumanPilot pilot(world, 7, HumanPilot::Settings{0.2, 0.1, 0.0f});
  engine::HeadlessBackend backend(world);
  backend.SetBeforeFrame([&] { pilot.BeforeFrame(); });
  backend.Step(60);
  ASSERT_TRUE(pilot.Holding()) << "low in the sky, it should press";

  // The figure jumps high. For a fifth of a second the pilot has not seen it yet.
  figure->GetTransform().SetPosition({0, 4, 0});
  int framesUntilLetGo = 0;
  int changes = 0;
  bool last = pilot.Holding();
  while (pilot.Holding() && framesUntilLetGo < 60) {
    backend.Step(1);
    ++framesUntilLetGo;
    if (pilot.Holding() != last) ++changes;
    last = pilot.Holding();
  }
  const double seconds = framesUntilLetGo * engine::HeadlessBackend::kFrameSeconds;
  EXPECT_GE(seconds, 0.2);
  EXPECT_LE(seconds, 0.2 + 0.1 + 2 * engine::HeadlessBackend::kFrameSeconds);

  // Between decisions the choice holds: over a second at most ten changes.
  changes = 0;
  last = pilot.Holding();
  for (int i = 0; i < 60; ++i) {
    figure->GetTransform().SetPosition({0, (i % 2 == 0) ? -4.0f : 4.0f, 0});
    backend.Step(1);
    if (pilot.Holding() != last) ++changes;
    last = pilot.Holding();
  }
  EXPECT_LE(changes, 10);
}

// A first-timer's hand is slow: once it presses or lets go, it keeps that at least 0.2 s, where
// the careful player may change its mind at each of its decisions, a tenth of a second apart.
TEST_F(HumanPilotReactionTest, ANewcomerKeepsEachPressOrReleaseAtLeastItsLeastTime) {
  const struct {
    const char* who;
    HumanPilot::Settings settings;
    double leastSeconds;
  } cases[] = {
      {"newcomer", HumanPilot::Newcomer(), 0.2},
      {"careful", HumanPilot::Settings{}, 0.1},
  };
  for (const auto& c : cases) {
    HumanPilot pilot(world, 3, c.settings);
    engine::HeadlessBackend backend(world);
    backend.SetBeforeFrame([&] { pilot.BeforeFrame(); });
    // The figure flickers between the bottom and the top of the sky: each decision wants the
    // other of press and release.
    double shortest = 1e9;
    double since = 0;
    int changes = 0;
    bool last = pilot.Holding();
    for (int i = 0; i < 240; ++i) {
      figure->GetTransform().SetPosition({0, (i / 7) % 2 == 0 ? -4.0f : 4.0f, 0});
      backend.Step(1);
      since += engine::HeadlessBackend::kFrameSeconds;
      if (pilot.Holding() != last) {
        if (changes > 0) shortest = std::min(shortest, since);
        ++changes;
        since = 0;
        last = pilot.Holding();
      }
    }
    EXPECT_GE(changes, 6) << c.who << " should keep changing its mind";
    EXPECT_GE(shortest, c.leastSeconds - 1e-6) << c.who;
    EXPECT_LT(shortest, c.leastSeconds + 0.1) << c.who << " changes as soon as its least time allows";
  }
}

TEST_F(HumanPilotReactionTest, ANewcomerReactsAboutAThirdOfASecondLate) {
  HumanPilot pilot(world, 11, HumanPilot::Newcomer());
  engine::HeadlessBackend backend(world);
  backend.SetBeforeFrame([&] { pilot.BeforeFrame(); });
  backend.Step(60);
  ASSERT_TRUE(pilot.Holding()) << "low in the sky, it should press";
  figure->GetTransform().SetPosition({0, 4, 0});
  int frames = 0;
  while (pilot.Holding() && frames < 90) {
    backend.Step(1);
    ++frames;
  }
  const double seconds = frames * engine::HeadlessBackend::kFrameSeconds;
  EXPECT_GE(seconds, 0.3 - 0.08);
  EXPECT_LE(seconds, 0.3 + 0.08 + 0.1 + 2 * engine::HeadlessBackend::kFrameSeconds);
}

// Nothing tells a first-timer that the figure falls as the count ends, unless the screen says so:
// the figure low under the countdown, the newcomer keeps its finger off, where the careful player
// (who knows) presses; told to hold, the newcomer presses on the last digit.
TEST_F(HumanPilotReactionTest, ANewcomerHoldsThroughTheCountdownOnlyWhenToldTo) {
  engine::Localization::SetText(engine::Localization::CurrentLanguage(), "Countdown_HoldToRise", "Hold to rise");
  engine::Object& canvas = engine::Object::Create("Canvas");
  canvas.AddComponent<engine::Canvas>(10);
  auto& digit = engine::CreateUiObject("Countdown", &canvas.GetTransform(), {640, 330}, {400, 200})
                    .AddComponent<engine::UiText>("", 140);
  auto& line = engine::CreateUiObject("Line", &canvas.GetTransform(), {640, 460}, {960, 64})
                   .AddComponent<engine::UiText>("", 36);
  const struct {
    const char* digit;
    const char* line;
    HumanPilot::Settings settings;
    bool holds;
  } cases[] = {
      {"2", "", HumanPilot::Newcomer(), false},
      {"1", "", HumanPilot::Newcomer(), false},
      {"2", "Hold to rise", HumanPilot::Newcomer(), false},
      {"1", "Hold to rise", HumanPilot::Newcomer(), true},
      {"2", "", HumanPilot::Settings{}, true},
  };
  for (const auto& c : cases) {
    digit.SetText(c.digit);
    line.SetText(c.line);
    HumanPilot pilot(world, 5, c.settings);
    engine::HeadlessBackend backend(world);
    backend.SetBeforeFrame([&] { pilot.BeforeFrame(); });
    backend.Step(60);
    EXPECT_EQ(pilot.Holding(), c.holds) << "'" << c.digit << "' '" << c.line << "'";
  }
  engine::Localization::Clear();
}

class HumanPilotLevelTest : public GameRunFixture {};

TEST_F(HumanPilotLevelTest, WinsTheFirstLevelOfParis) {
  // Seeded as `ombrel --pilot human --seed 1` is.
  engine::Random::Seed(1);
  engine::SeededBytes bytes(1);
  engine::StrongRandom::SetSource(&bytes);
  ResetSaveSingletons();
  {
    engine::Engine world;
    PrepareSavesAtStartup();
    engine::Time::SetTimeScale(1.3f);
    ASSERT_TRUE(world.LoadSceneNow("LevelParis"));
    engine::HeadlessBackend backend(world);
    HumanPilot pilot(world, 1);
    backend.SetBeforeFrame([&] { pilot.BeforeFrame(); });
    backend.StepUntil([] { return First(engine::Trace::Events(), "score") != nullptr; }, 12000);
  }
  engine::StrongRandom::SetSource(nullptr);
  const auto& events = engine::Trace::Events();
  const auto* score = First(events, "score");
  ASSERT_NE(score, nullptr);
  int gameOvers = 0;
  for (const auto& e : events) {
    if (e["event"] == "score") break;
    if (e["event"] == "game_over") ++gameOvers;
  }
  EXPECT_TRUE((*score)["won"].get<bool>());
  EXPECT_LE(gameOvers, 2);
}

TEST(TraceAnnotationTest, AddsItsFieldToEveryLaterEventOfThatName) {
  engine::Trace::KeepInMemory(true);
  engine::Trace::ClearEvents();
  engine::Trace::Annotate("game_active", "pilot", "human");
  engine::Trace::Event("game_active");
  engine::Trace::Event("game_over");
  engine::Trace::Event("game_active", {{"pilot", "perfect"}});
  engine::Trace::ClearAnnotations();
  engine::Trace::Event("game_active");
  const auto events = engine::Trace::Events();
  engine::Trace::KeepInMemory(false);
  engine::Trace::ClearEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["pilot"], "human");
  EXPECT_FALSE(events[1].contains("pilot"));
  EXPECT_EQ(events[2]["pilot"], "human") << "the annotation has the last word";
  EXPECT_FALSE(events[3].contains("pilot"));
}

}  // namespace
