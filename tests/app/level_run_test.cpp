// Whole levels played headless, as the game program runs them.
#include <gtest/gtest.h>

#include "app/lib/autopilot.hpp"
#include "engine/engine.hpp"
#include "engine/headless/headless_backend.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"
#include "game/persistence/prepare_saves.hpp"
#include "tests/app/game_run_fixture.hpp"

namespace {

class LevelRunTest : public GameRunFixture {
 protected:
  // Plays `scene` for `frames` frames, with or without the autopilot; returns the events.
  std::vector<nlohmann::ordered_json> Play(const std::string& scene, int frames, bool autoplay, unsigned seed) {
    // Only this generator starts over with each call. The strong random bytes are seeded once by
    // the fixture and run on from one call to the next, so the order of the scenes in a test can
    // change what a later one draws.
    engine::Random::Seed(seed);
    // Each run is a fresh start of the game.
    ResetSaveSingletons();
    engine::Engine world;
    PrepareSavesAtStartup();
    engine::Time::SetTimeScale(1.3f);
    EXPECT_TRUE(world.LoadSceneNow(scene));
    engine::HeadlessBackend backend(world);
    Autopilot pilot(world);
    if (autoplay) backend.SetBeforeFrame([&] { pilot.BeforeFrame(); });
    backend.Step(frames);
    // Read while the engine still stands, and kept in a member because the return value carries
    // only the events.
    progress = PlayerStatsManager::Instance()->playerStats.progressChapter0;
    return engine::Trace::Events();
  }
  int progress = 0;
};

TEST_F(LevelRunTest, APlayerWhoNeverTouchesTheScreenDiesInEveryLevel) {
  for (const char* scene : {"LevelParis", "LevelLondon", "LevelSea", "LevelMaelstrom", "LevelCastle"}) {
    // The trace keeps growing from run to run; without this, First could find an event of the
    // scene before and the checks would pass on it.
    engine::Trace::ClearEvents();
    const auto events = Play(scene, 700, /*autoplay=*/false, 5);
    const auto* active = First(events, "game_active");
    ASSERT_NE(active, nullptr) << scene;
    EXPECT_NEAR((*active)["t"].get<double>(), 3.0, 0.1) << scene;
    EXPECT_NE(First(events, "buildings_run"), nullptr) << scene;
    EXPECT_NE(First(events, "death"), nullptr) << scene;
    EXPECT_NE(First(events, "game_over"), nullptr) << scene;
  }
}

TEST_F(LevelRunTest, TheAutopilotWinsTheFirstLevelAndTheProgressIsSaved) {
  const auto events = Play("LevelParis", 6000, /*autoplay=*/true, 2);
  // First points into `events`, so the returned list has to stay in a local while its entries are
  // read.
  const auto* score = First(events, "score");
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE((*score)["won"].get<bool>());
  EXPECT_EQ(progress, 1);
}

}  // namespace
