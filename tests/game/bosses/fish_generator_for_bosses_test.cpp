// The boss level's fish: only the missing ones, in the earliest windows, at the spawner's place,
// and only while play runs.
#include <gtest/gtest.h>

#include <vector>

#include "game/bosses/fish_generator_for_bosses.hpp"
#include "tests/game/bosses/boss_test_scene.hpp"

namespace {

using boss_test::kTimeSlack;
using boss_test::MarkerTemplate;
using boss_test::ScriptedDraws;

using ScriptedFishGenerator = boss_test::ScriptedReals<FishGeneratorForBosses>;

class BossFishSpawnerTest : public boss_test::BossSceneFixture {
 protected:
  ScriptedDraws draws;
  ScriptedFishGenerator* spawner = nullptr;
  int countdown = 0;

  void LoadSpawner(int chapter, int found) {
    Stats().SetCurrentChapter(chapter);
    Stats().fishesInLevel[static_cast<size_t>(chapter)].fishesInLevel[4] = found;
    engine::Trace::ClearEvents();
    Load("BossFishTestScene", [this] {
      BuildSurroundings();
      game->startGameCountdown = countdown;
      bossPools->fishPrefab = &MarkerTemplate("TestBossFish");
      engine::Object& at = Point("FishSpawner", {30, 1.5f, 0});
      // Marks the boss's first frame for the fixture's clock.
      engine::Trace::Event("boss_start");
      spawner = &at.AddComponent<ScriptedFishGenerator>();
      spawner->fishPrefab = &MarkerTemplate("TestBossFish");
      spawner->draws = &draws;
    });
  }
};

struct FishCase {
  int found;
  std::vector<double> times;  // the fish placed, at the start of each window used
};

TEST_F(BossFishSpawnerTest, OnlyTheMissingFishAreOfferedInTheEarliestWindows) {
  const FishCase cases[] = {
      {0, {3, 12, 24}}, {1, {3, 12}}, {2, {3}}, {3, {}}, {7, {}},
  };
  for (const FishCase& c : cases) {
    SCOPED_TRACE(c.found);
    draws.reals.clear();
    LoadSpawner(2, c.found);
    RunUntil(31);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(spawner->fishSlots[static_cast<size_t>(i)], i < static_cast<int>(c.times.size()));
    const auto placed = Events("boss_fish");
    ASSERT_EQ(placed.size(), c.times.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_NEAR(placed[i]["at"].get<double>(), c.times[i], kTimeSlack);
      EXPECT_FLOAT_EQ(placed[i]["x"].get<float>(), 30);
      EXPECT_FLOAT_EQ(placed[i]["y"].get<float>(), 1.5f);
    }
  }
}

TEST_F(BossFishSpawnerTest, EachWindowIsDrawnWithinItsBounds) {
  draws.reals = {9, 22, 30};
  LoadSpawner(0, 0);
  RunUntil(31);
  const std::vector<double> times = Times("boss_fish");
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 9, kTimeSlack);
  EXPECT_NEAR(times[1], 22, kTimeSlack);
  EXPECT_NEAR(times[2], 30, kTimeSlack);
}

TEST_F(BossFishSpawnerTest, TheChaptersBossCountIsTheOneRead) {
  // Another chapter's boss level, or this chapter's ordinary levels, count for nothing here.
  Stats().fishesInLevel[1].fishesInLevel[4] = 3;
  Stats().fishesInLevel[3].fishesInLevel[0] = 3;
  LoadSpawner(3, 2);
  RunUntil(31);
  EXPECT_EQ(Events("boss_fish").size(), 1u);
}

TEST_F(BossFishSpawnerTest, AFishDueWhilePlayIsNotRunningIsDroppedForGood) {
  countdown = 4;
  draws.reals = {3.5f, 12, 24};
  LoadSpawner(0, 0);
  // The first fish falls due during the countdown; later the player dies.
  RunUntil(3.6);
  EXPECT_FALSE(game->IsGameActive());
  RunUntil(11);
  EXPECT_TRUE(game->IsGameActive());
  game->SetIsGameActive(false);
  RunUntil(31);
  EXPECT_TRUE(Events("boss_fish").empty());
  EXPECT_TRUE(ActivePositions("TestBossFish").empty());
}

}  // namespace
